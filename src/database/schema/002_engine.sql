-- Day closing looks up an item's last receipt price, and only receipt rows
-- take part in that: an index of the receipt rows alone serves it, and the
-- postings of issues, transfers and returns no longer keep it up.
DROP INDEX IF EXISTS IX_OZ090MS_ITEM_COL;

CREATE INDEX IF NOT EXISTS IX_OZ090MS_RECEIPT ON OZ090MS (ITEM_CODE, POST_DATE) WHERE COL_NAME = 'CURR_PUT_QTY';
