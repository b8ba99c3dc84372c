-- Work orders, facilities, recipes and the materials ledger.
--
-- A day is 'YYYY-MM-DD', a time 'YYYY-MM-DD HH:MM:SS'. Memo fields without
-- a stated size hold up to 4000 characters. Every table carries the writer
-- columns U_EMP_NO, U_DATE, U_IP of its last insert or update.

-- Work requests. JOB_NO comes from the numbering procedure; WORK_YN 'Y'
-- once the processing department has accepted the request.
CREATE TABLE OF010MS (
    JOB_DATE VARCHAR(10) NOT NULL,
    DEPT_CODE VARCHAR(4) NOT NULL,
    JOB_SEQ INTEGER NOT NULL,
    JOB_NO VARCHAR(15),
    JOB_EMP_NO VARCHAR(8),
    JOB_TEL VARCHAR(30),
    JOB_STORY VARCHAR(200),
    WORK_DEPT VARCHAR(4),
    WORK_YN VARCHAR(1),
    WORK_DATE VARCHAR(10),
    WORK_TEL VARCHAR(30),
    WORK_EMP_NO VARCHAR(8),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (JOB_DATE, DEPT_CODE, JOB_SEQ),
    UNIQUE (JOB_NO)
);

-- Work processing records; JOB_NO names the request processed (optional).
CREATE TABLE OF020MS (
    WORK_DATE VARCHAR(10) NOT NULL,
    DEPT_CODE VARCHAR(4) NOT NULL,
    WORK_NUM INTEGER NOT NULL,
    JOB_NO VARCHAR(15),
    WORK_EMP_NO VARCHAR(8),
    WORK_STORY VARCHAR(400),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (WORK_DATE, DEPT_CODE, WORK_NUM)
);

-- Whether a request has been processed.
CREATE INDEX IX_OF020MS_JOB_NO ON OF020MS (JOB_NO);

-- Materials used by a processing record (recorded only, no stock posting).
CREATE TABLE OF020DT (
    WORK_DATE VARCHAR(10) NOT NULL,
    DEPT_CODE VARCHAR(4) NOT NULL,
    WORK_NUM INTEGER NOT NULL,
    WORK_SEQ INTEGER NOT NULL,
    ITEM_CODE VARCHAR(8),
    QTY NUMERIC(18,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (WORK_DATE, DEPT_CODE, WORK_NUM, WORK_SEQ)
);

-- Facility register. FACI_CODE is eight digits, assigned on insert.
-- FACI_PART is a common code of head 'O0004'; FUEL_GUBUN '0' to '4'.
CREATE TABLE OG010MS (
    FACI_CODE VARCHAR(8) NOT NULL,
    FACI_NAME VARCHAR(100),
    MODEL_NAME VARCHAR(50),
    FACI_SIZE VARCHAR(50),
    FACI_NO VARCHAR(30),
    FACI_PART VARCHAR(2),
    FACI_GUBUN1 VARCHAR(50),
    FACI_GUBUN2 VARCHAR(50),
    FACI_GUBUN3 VARCHAR(50),
    MANU_NAME VARCHAR(50),
    ESTA_DATE VARCHAR(10),
    VSFX_CODE VARCHAR(30),
    FUEL_GUBUN VARCHAR(1),
    ESTA_LOCA VARCHAR(100),
    OTHE_INFO VARCHAR(4000),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (FACI_CODE)
);

-- Inspections of a facility part, numbered per part.
CREATE TABLE OG020MS (
    FACI_PART VARCHAR(2) NOT NULL,
    INSP_SEQ INTEGER NOT NULL,
    INSP_NAME VARCHAR(200),
    FACI_JUGI VARCHAR(10) DEFAULT '일일',
    MAKE_SUBJ VARCHAR(4000),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (FACI_PART, INSP_SEQ)
);

-- Check items of an inspection with the labels of the values recorded.
CREATE TABLE OG020DT (
    FACI_PART VARCHAR(2) NOT NULL,
    INSP_SEQ INTEGER NOT NULL,
    SUBJ_SEQ INTEGER NOT NULL,
    SUBJ_NAME VARCHAR(500),
    ITEM_CHK VARCHAR(40),
    ITEM_NM1 VARCHAR(40),
    ITEM_NM2 VARCHAR(40),
    ITEM_NM3 VARCHAR(40),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (FACI_PART, INSP_SEQ, SUBJ_SEQ)
);

-- Maintenance records, numbered per facility and day.
CREATE TABLE OG030MS (
    FACI_CODE VARCHAR(8) NOT NULL,
    REPA_DATE VARCHAR(10) NOT NULL,
    REPA_NUM INTEGER NOT NULL,
    REPA_EMP_NO VARCHAR(30),
    CUST_NAME VARCHAR(30),
    JOB_STORY VARCHAR(4000),
    MAKE_SUBJ VARCHAR(4000),
    REPA_AMT NUMERIC(19,2),
    PERS_AMT NUMERIC(19,2),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (FACI_CODE, REPA_DATE, REPA_NUM)
);

-- Searched by day across facilities.
CREATE INDEX IX_OG030MS_REPA_DATE ON OG030MS (REPA_DATE);

-- Materials of a maintenance record (recorded only, no stock posting).
CREATE TABLE OG030DT (
    FACI_CODE VARCHAR(8) NOT NULL,
    REPA_DATE VARCHAR(10) NOT NULL,
    REPA_NUM INTEGER NOT NULL,
    REPA_SEQ INTEGER NOT NULL,
    ITEM_CODE VARCHAR(8),
    QTY NUMERIC(18,5),
    AMT NUMERIC(19,2),
    BIGO VARCHAR(40),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (FACI_CODE, REPA_DATE, REPA_NUM, REPA_SEQ)
);

-- Inspection records, numbered per facility and day. INSP_NAME is the text
-- of the inspection entry chosen on the screen.
CREATE TABLE OG040MS (
    REPA_DATE VARCHAR(10) NOT NULL,
    FACI_CODE VARCHAR(8) NOT NULL,
    REPA_NUM INTEGER NOT NULL,
    INSP_NAME VARCHAR(400),
    REPA_EMP_NO VARCHAR(30),
    JOB_STORY VARCHAR(4000),
    MAKE_SUBJ VARCHAR(4000),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (REPA_DATE, FACI_CODE, REPA_NUM)
);

-- Check results of an inspection record, copied from the check items.
-- ITEM_VE '1' abnormal, '0' or NULL normal.
CREATE TABLE OG040DT (
    REPA_DATE VARCHAR(10) NOT NULL,
    FACI_CODE VARCHAR(8) NOT NULL,
    REPA_NUM INTEGER NOT NULL,
    REPA_SEQ INTEGER NOT NULL,
    FACI_PART VARCHAR(2),
    INSP_SEQ INTEGER,
    SUBJ_SEQ INTEGER,
    SUBJ_NAME VARCHAR(500),
    ITEM_CHK VARCHAR(40),
    ITEM_VE VARCHAR(1),
    ITEM_NM1 VARCHAR(40),
    ITEM_VE1 NUMERIC(18,5),
    ITEM_NM2 VARCHAR(40),
    ITEM_VE2 NUMERIC(18,5),
    ITEM_NM3 VARCHAR(40),
    ITEM_VE3 NUMERIC(18,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (REPA_DATE, FACI_CODE, REPA_NUM, REPA_SEQ)
);

-- Recipes. RECI_CODE is eight digits, assigned on insert; RECI_DATE is also
-- the costing day of the ingredients.
CREATE TABLE OH010MS (
    RECI_CODE VARCHAR(8) NOT NULL,
    MENU_ITEM VARCHAR(30),
    RECI_DATE VARCHAR(10),
    COST_SUM NUMERIC(19,5),
    PORTION NUMERIC(3,0) DEFAULT 1,
    COST_PER NUMERIC(19,5),
    LOSS NUMERIC(4,2),
    MENU_PRICE NUMERIC(19,0),
    PREP_INST VARCHAR(3000),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (RECI_CODE)
);

-- Ingredients of a recipe. ITEM_COST is the line cost (quantity times the
-- unit cost at entry); the unit cost itself is read from OZ050MS.
CREATE TABLE OH010DT (
    RECI_CODE VARCHAR(8) NOT NULL,
    RECI_SEQ INTEGER NOT NULL,
    ITEM_CODE VARCHAR(8),
    ITEM_QTY NUMERIC(18,5),
    ITEM_COST NUMERIC(19,5),
    RECI_BIGO VARCHAR(100),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (RECI_CODE, RECI_SEQ)
);

-- Departments of the materials ledger. Every column is free text of up to
-- 40 characters as typed; nothing is checked against the legends.
CREATE TABLE OP010MS (
    DEPT_CODE VARCHAR(40) NOT NULL,
    DEPT_NAME VARCHAR(40),
    USE_YN VARCHAR(40),
    DEPT_LEVEL VARCHAR(40),
    MAN_DEPT_CODE VARCHAR(40),
    DEPT_TYPE VARCHAR(40),
    DEPT_REM VARCHAR(40),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (DEPT_CODE)
);

-- Material types in three levels: codes of 1, 3 and 5 characters, a child's
-- code beginning with its parent's. PARENT_CODE is NULL on level 1.
CREATE TABLE OP030MS (
    DIVIDE_CODE VARCHAR(5) NOT NULL,
    DIVIDE_NAME VARCHAR(50),
    PARENT_CODE VARCHAR(5),
    DIVIDE_LEVEL INTEGER,
    DIVIDE_NO VARCHAR(6),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (DIVIDE_CODE)
);

-- Ledger items. ITEM_CODE is the level-3 type code followed by a three-digit
-- running number within the type.
CREATE TABLE OP020MS (
    ITEM_CODE VARCHAR(8) NOT NULL,
    ITEM_NAME VARCHAR(40),
    ITEM_SNAME VARCHAR(20),
    ITEM_INDEX VARCHAR(20),
    ITEM_STANDARD1 VARCHAR(30),
    ITEM_STANDARD2 VARCHAR(20),
    SOOBUL_UNIT VARCHAR(2),
    ITEM_TYPE VARCHAR(2),
    DIVIDE_CODE VARCHAR(5),
    USE_YN VARCHAR(1),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (ITEM_CODE)
);

CREATE INDEX IX_OP020MS_DIVIDE_CODE ON OP020MS (DIVIDE_CODE);

-- Materials ledger entry lines. An entry is the lines sharing INSP_NUM
-- ('PR' + YYYYMM + five-digit running number); all its lines have the same
-- date, kind and warehouse. GUBUN 'I' receipt, 'O' issue, 'M' correction.
-- INSP_DATE is 'YYYY-MM-DD'; INPUT_DATE the server time of the write.
-- STOC_QTY, the item's stock after the entry, is kept by the stock procedure.
CREATE TABLE OP040MS (
    INSP_DATE VARCHAR(10),
    INSP_NUM VARCHAR(15) NOT NULL,
    INSP_SEQ INTEGER NOT NULL,
    GUBUN VARCHAR(1),
    ITEM_CODE VARCHAR(8),
    PUT_QTY NUMERIC(18,5),
    STRG_CODE VARCHAR(3),
    INPUT_DATE VARCHAR(19),
    COST_AMT NUMERIC(19,5),
    BIGO1 VARCHAR(100),
    BIGO2 VARCHAR(100),
    BIGO3 VARCHAR(100),
    STOC_QTY NUMERIC(18,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (INSP_NUM, INSP_SEQ)
);

-- Entries of a day, warehouse and kind.
CREATE INDEX IX_OP040MS_DATE_STRG ON OP040MS (INSP_DATE, STRG_CODE, GUBUN);

-- Movements of an item in a warehouse over a period.
CREATE INDEX IX_OP040MS_STRG_ITEM ON OP040MS (STRG_CODE, ITEM_CODE, INSP_DATE);

-- Later entries of a warehouse (an entry may be deleted only while it is the
-- latest).
CREATE INDEX IX_OP040MS_STRG_NUM ON OP040MS (STRG_CODE, INSP_NUM);

-- Material types in tree order: every type follows its parent, and a type's
-- whole subtree comes before its next sibling; siblings in DIVIDE_NO order
-- (the code where DIVIDE_NO is empty), then by code.
-- DIVIDE_PATH: the names from the top down, joined by ' > '.
-- DIVIDE_TREE: the node text 'code : name' after one tab per level below
-- the top, as the tree control loads it.
-- ROWCNT: the row's zero-based position in this order.
-- A type whose parent does not exist (or is itself) is placed at the top,
-- types caught in a parent cycle are left out.
-- The sort key is built of fixed-width digit groups, one per level, so that
-- it sorts the same under every collation.
CREATE VIEW OP020MS_VIEW AS
WITH RECURSIVE RANKED AS (
    SELECT A.DIVIDE_CODE, A.DIVIDE_NAME, A.PARENT_CODE, A.DIVIDE_NO, A.DIVIDE_LEVEL,
           P.DIVIDE_CODE AS TREE_PARENT,
           ROW_NUMBER() OVER (PARTITION BY P.DIVIDE_CODE
                              ORDER BY COALESCE(A.DIVIDE_NO, A.DIVIDE_CODE), A.DIVIDE_CODE) AS SIBLING_NO
    FROM OP030MS A
    LEFT JOIN OP030MS P ON P.DIVIDE_CODE = A.PARENT_CODE AND P.DIVIDE_CODE <> A.DIVIDE_CODE
),
TREE (DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_NO, DIVIDE_LEVEL, DEPTH, DIVIDE_PATH, SORT_KEY) AS (
    SELECT R.DIVIDE_CODE, R.DIVIDE_NAME, R.PARENT_CODE, R.DIVIDE_NO, R.DIVIDE_LEVEL, 0,
           CAST(COALESCE(R.DIVIDE_NAME, R.DIVIDE_CODE) AS VARCHAR(1000)),
           CAST(CAST(10000 + R.SIBLING_NO AS VARCHAR(5)) AS VARCHAR(1000))
    FROM RANKED R
    WHERE R.TREE_PARENT IS NULL
    UNION ALL
    SELECT R.DIVIDE_CODE, R.DIVIDE_NAME, R.PARENT_CODE, R.DIVIDE_NO, R.DIVIDE_LEVEL, T.DEPTH + 1,
           CAST(T.DIVIDE_PATH || ' > ' || COALESCE(R.DIVIDE_NAME, R.DIVIDE_CODE) AS VARCHAR(1000)),
           CAST(T.SORT_KEY || CAST(10000 + R.SIBLING_NO AS VARCHAR(5)) AS VARCHAR(1000))
    FROM RANKED R
    JOIN TREE T ON R.TREE_PARENT = T.DIVIDE_CODE
)
SELECT T.DIVIDE_CODE, T.DIVIDE_NAME, T.PARENT_CODE, T.DIVIDE_NO, T.DIVIDE_LEVEL,
       T.DIVIDE_PATH,
       SUBSTR('																				', 1, T.DEPTH) || T.DIVIDE_CODE || ' : ' || COALESCE(T.DIVIDE_NAME, '') AS DIVIDE_TREE,
       ROW_NUMBER() OVER (ORDER BY T.SORT_KEY) - 1 AS ROWCNT
FROM TREE T
ORDER BY T.SORT_KEY;
