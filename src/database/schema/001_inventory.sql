-- Stock ledger, stock-taking entries, closing flags, average and daily costs,
-- and the daily food and beverage cost report rows.
--
-- Quantities hold what the documents carry (five decimals), unit costs five
-- decimals, amounts two. A month is 'YYYYMM', a day 'YYYY-MM-DD', a time
-- 'YYYY-MM-DD HH:MM:SS'. These tables are written only by the database
-- procedures, except OZ020MS (stock-taking screens) and the closing flags
-- (set back to 'N' when a closing is cancelled).

-- Monthly stock ledger: one row per month, warehouse and item.
-- CURR_DELI_QTY includes the stock-taking adjustments (STOC_ACTU_QTY).
CREATE TABLE OZ010MS (
    STOC_YYMM VARCHAR(6) NOT NULL,
    STRG_CODE VARCHAR(3) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    OVER_QTY NUMERIC(18,5),
    OVER_AMT NUMERIC(19,2),
    CURR_PUT_QTY NUMERIC(18,5),
    CURR_DELI_QTY NUMERIC(18,5),
    CURR_RETU_QTY NUMERIC(18,5),
    TAGE_DELI_QTY NUMERIC(18,5),
    LOSS_DELI_QTY NUMERIC(18,5),
    MOVE_PUT_QTY NUMERIC(18,5),
    MOVE_DELI_QTY NUMERIC(18,5),
    STOC_ACTU_QTY NUMERIC(18,5),
    STOC_QTY NUMERIC(18,5),
    STOC_COST NUMERIC(19,5),
    STOC_AMT NUMERIC(19,2),
    PRIMARY KEY (STOC_YYMM, STRG_CODE, ITEM_CODE)
);

-- Current stock: the latest month of a warehouse and item.
CREATE INDEX IX_OZ010MS_STRG_ITEM ON OZ010MS (STRG_CODE, ITEM_CODE, STOC_YYMM);

-- Stock-taking entries. SILS_GUBUN '1' opening stock: SILS_QTY quantity,
-- SILS_COST unit cost, SILS_AMT amount. SILS_GUBUN '2' adjustment:
-- SILS_QTY counted, SILS_COST adjustment quantity (counted - book),
-- SILS_AMT book stock. Both value columns therefore carry five decimals.
-- The key leads with date and warehouse, which is how the screens read and
-- replace the rows.
CREATE TABLE OZ020MS (
    SILS_DATE VARCHAR(10) NOT NULL,
    STRG_CODE VARCHAR(3) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    SILS_GUBUN VARCHAR(1) NOT NULL,
    SILS_QTY NUMERIC(18,5),
    SILS_COST NUMERIC(19,5),
    SILS_AMT NUMERIC(19,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (SILS_DATE, STRG_CODE, ITEM_CODE, SILS_GUBUN)
);

-- Item movement ledger and statements: adjustments of an item in a period.
CREATE INDEX IX_OZ020MS_ITEM_DATE ON OZ020MS (ITEM_CODE, SILS_DATE);

-- Month closing flags: 'Y' closed; no row or NULL reads as open.
CREATE TABLE OZ030MS (
    CLOS_YYMM VARCHAR(6) NOT NULL,
    ORDE_CLOSE VARCHAR(1),
    COMP_CLOSE VARCHAR(1),
    PRIMARY KEY (CLOS_YYMM)
);

-- Monthly average cost, written by the purchasing closing.
CREATE TABLE OZ040MS (
    YYMM VARCHAR(6) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    QTY NUMERIC(18,5),
    COST NUMERIC(19,5),
    AMT NUMERIC(19,2),
    PRIMARY KEY (YYMM, ITEM_CODE)
);

-- Daily stock cost over all warehouses, written by the day closing.
-- STOCK_COST is the costing price of every movement of that day.
CREATE TABLE OZ050MS (
    STOCK_DATE VARCHAR(10) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    STOCK_QTY NUMERIC(18,5),
    STOCK_COST NUMERIC(19,5),
    STOCK_AMT NUMERIC(19,2),
    PRIMARY KEY (STOCK_DATE, ITEM_CODE)
);

CREATE INDEX IX_OZ050MS_STOCK_DATE ON OZ050MS (STOCK_DATE);

-- Unit cost of a month: the latest day of the month with a row for the item.
CREATE INDEX IX_OZ050MS_ITEM_DATE ON OZ050MS (ITEM_CODE, STOCK_DATE);

-- Day closing flags: 'Y' closed, 'N' closing cancelled; no row reads as open.
CREATE TABLE OZ060MS (
    CLOS_DATE VARCHAR(10) NOT NULL,
    CLOS_CHK VARCHAR(1),
    PRIMARY KEY (CLOS_DATE)
);

-- Daily food and beverage cost report, filled per day by the cost report
-- procedure. Per category: cost (W), sales (S) and cost percentage (P) of
-- the day (T), of the month to date (MTD) and of last year's month to date
-- (YMTD), for food (FOOD_) and beverage (BEVE_).
CREATE TABLE OT010MS (
    COST_DATE VARCHAR(10) NOT NULL,
    GUBUN_CD1 VARCHAR(10) NOT NULL,
    GUBUN_NM1 VARCHAR(50),
    GUBUN_CD2 VARCHAR(10) NOT NULL,
    GUBUN_NM2 VARCHAR(50),
    FOOD_TW NUMERIC(19,2),
    FOOD_TS NUMERIC(19,2),
    FOOD_TP NUMERIC(9,2),
    FOOD_MTDW NUMERIC(19,2),
    FOOD_MTDS NUMERIC(19,2),
    FOOD_MTDP NUMERIC(9,2),
    FOOD_YMTDW NUMERIC(19,2),
    FOOD_YMTDS NUMERIC(19,2),
    FOOD_YMTDP NUMERIC(9,2),
    BEVE_TW NUMERIC(19,2),
    BEVE_TS NUMERIC(19,2),
    BEVE_TP NUMERIC(9,2),
    BEVE_MTDW NUMERIC(19,2),
    BEVE_MTDS NUMERIC(19,2),
    BEVE_MTDP NUMERIC(9,2),
    BEVE_YMTDW NUMERIC(19,2),
    BEVE_YMTDS NUMERIC(19,2),
    BEVE_YMTDP NUMERIC(9,2),
    EXPLANATION VARCHAR(200),
    PRIMARY KEY (COST_DATE, GUBUN_CD1, GUBUN_CD2)
);
