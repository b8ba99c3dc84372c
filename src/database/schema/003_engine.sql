-- Day closing looks up an item's latest opening stock as well as its
-- latest receipt, when it has no earlier day cost: an index of the opening
-- rows alone serves that, as IX_OZ090MS_RECEIPT serves the receipts.
CREATE INDEX IF NOT EXISTS IX_OZ090MS_OPENING ON OZ090MS (ITEM_CODE, POST_DATE) WHERE COL_NAME = 'OVER_QTY';
