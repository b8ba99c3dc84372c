-- The day costs' key (STOCK_DATE, ITEM_CODE) already serves every lookup
-- by day (a day's rows, the latest day before another, the deletion of a
-- day): the index of the day alone only cost every closing a third index
-- to write.
DROP INDEX IF EXISTS IX_OZ050MS_STOCK_DATE;
