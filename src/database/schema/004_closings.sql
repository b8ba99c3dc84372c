-- Day closing looks up an item's latest opening stock as well as its
-- latest receipt, when it has no earlier day cost: an index of the opening
-- rows alone serves that, as IX_OZ090MS_RECEIPT serves the receipts.
CREATE INDEX IF NOT EXISTS IX_OZ090MS_OPENING ON OZ090MS (ITEM_CODE, POST_DATE) WHERE COL_NAME = 'OVER_QTY';

-- Months the month reset has found to follow from the month before
-- (carried quantities and amounts, stock and its amount). Every change the
-- engine makes keeps a month so: a posting carries its change through the
-- later months, the month closing moves the next month's carried amount
-- with its own, and the reset's repairs run on to the ledger's end. So a
-- month listed here needs no second look, and the reset run before each
-- day closing costs next to nothing. A ledger changed outside the engine
-- has its months taken off this list (DELETE FROM OZ094MS) to be checked
-- again.
CREATE TABLE IF NOT EXISTS OZ094MS (
    STOC_YYMM VARCHAR(6) NOT NULL,
    PRIMARY KEY (STOC_YYMM)
);
