-- Engine-private tables of the stock engine (src/database/procedures).
-- Nothing outside the engine reads or writes them.
--
-- Quantities five decimals, amounts two. A month is 'YYYYMM', a day
-- 'YYYY-MM-DD'.

-- Posting journal: what each document has put into the stock ledger, one
-- row per document, ledger month, warehouse, item and ledger column.
-- DOC_KIND names the document family ('PUT' receipt, 'DELI' issue, 'MOVE'
-- transfer, 'RETU' vendor return, 'SIL1' opening stock and 'SIL2'
-- stock-taking adjustment of one day and warehouse); DOC_KEY is the
-- document's number or its key joined with '|'. COL_NAME is the OZ010MS
-- column the quantity was added to (OVER_QTY, CURR_PUT_QTY, CURR_DELI_QTY,
-- CURR_RETU_QTY, TAGE_DELI_QTY, LOSS_DELI_QTY, MOVE_PUT_QTY, MOVE_DELI_QTY,
-- STOC_ACTU_QTY). AMT is the value that came with it: the receipt's line
-- amount, or the opening amount added to OVER_AMT; 0 elsewhere.
-- Reversing a document subtracts exactly these rows.
CREATE TABLE OZ090MS (
    DOC_KIND VARCHAR(4) NOT NULL,
    DOC_KEY VARCHAR(40) NOT NULL,
    STOC_YYMM VARCHAR(6) NOT NULL,
    STRG_CODE VARCHAR(3) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    COL_NAME VARCHAR(13) NOT NULL,
    POST_DATE VARCHAR(10) NOT NULL,
    QTY NUMERIC(18,5),
    AMT NUMERIC(19,2),
    PRIMARY KEY (DOC_KIND, DOC_KEY, STOC_YYMM, STRG_CODE, ITEM_CODE, COL_NAME)
);

-- Day and month closings: the movements of a month by day.
CREATE INDEX IX_OZ090MS_MONTH_DATE ON OZ090MS (STOC_YYMM, POST_DATE);

-- Day closing: the last receipt price of an item.
CREATE INDEX IX_OZ090MS_ITEM_COL ON OZ090MS (ITEM_CODE, COL_NAME, POST_DATE);

-- Document-number counters: the last serial handed out per kind and month.
CREATE TABLE OZ091MS (
    ADMIN_GUBUN VARCHAR(2) NOT NULL,
    ADMIN_YYMM VARCHAR(6) NOT NULL,
    LAST_NO INTEGER NOT NULL,
    PRIMARY KEY (ADMIN_GUBUN, ADMIN_YYMM)
);

-- Posted documents: one row per document that currently has a posting.
-- Postings of the same document take this row first, so that two of them
-- never interleave.
CREATE TABLE OZ092MS (
    DOC_KIND VARCHAR(4) NOT NULL,
    DOC_KEY VARCHAR(40) NOT NULL,
    PRIMARY KEY (DOC_KIND, DOC_KEY)
);

-- Ledger state, a single row (LEDGER_ID 1). LAST_YYMM is the latest month
-- the ledger has been rolled forward to: every month up to it holds a row
-- for each warehouse and item with stock. Postings hold this row shared,
-- roll-forward and closings hold it exclusively.
CREATE TABLE OZ093MS (
    LEDGER_ID INTEGER NOT NULL,
    LAST_YYMM VARCHAR(6),
    PRIMARY KEY (LEDGER_ID)
);

INSERT INTO OZ093MS (LEDGER_ID, LAST_YYMM) VALUES (1, NULL);
