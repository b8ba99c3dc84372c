-- Master data of purchasing and materials: item classes and items,
-- warehouses and their approvers, confirmed prices, other accounts and
-- proper stock per warehouse, with the two tree views of the class and
-- warehouse screens.

-- Item classes, three levels: major (1 character), middle (3), minor (5).
-- A child's code begins with its parent's code. DIVIDE_NO sorts the class
-- among its siblings in lists and in the tree.
CREATE TABLE OX030MS (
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

CREATE INDEX OX030MS_PARENT_CODE ON OX030MS (PARENT_CODE);

-- Items. ITEM_CODE is the minor class code followed by a three-digit
-- running number within the class.
CREATE TABLE OX010MS (
    ITEM_CODE VARCHAR(8) NOT NULL,
    ITEM_NAME VARCHAR(40),
    ITEM_SNAME VARCHAR(20),
    ITEM_INDEX VARCHAR(20),
    ITEM_STANDARD1 VARCHAR(30),
    ITEM_STANDARD2 VARCHAR(20),
    COST_AMT NUMERIC(19,5) DEFAULT 0,
    C_CODE VARCHAR(10),
    LEAD_TIME NUMERIC(5,0),
    LIMIT_STOCK NUMERIC(18,5) DEFAULT 0,
    GUMAE_UNIT VARCHAR(2),
    SOOBUL_UNIT VARCHAR(2),
    CHANGE_QTY NUMERIC(18,5) DEFAULT 1,
    ORG_NATION VARCHAR(2),
    ACCT_CODE VARCHAR(7),
    SUTAK_YN VARCHAR(1) DEFAULT 'N',
    TAX_GUBUN VARCHAR(1) DEFAULT '1',
    SOOBUL_YN VARCHAR(1) DEFAULT 'Y',
    SOMO_JAEGO_YN VARCHAR(1),
    ABC_GUBUN VARCHAR(1) DEFAULT 'B',
    ITEM_TYPE VARCHAR(2),
    DIVIDE_CODE VARCHAR(5),
    FIXED_PRU_GUBUN VARCHAR(1) DEFAULT '1',
    USE_YN VARCHAR(1),
    PROD_ITEM VARCHAR(1),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (ITEM_CODE)
);

CREATE INDEX OX010MS_DIVIDE_CODE ON OX010MS (DIVIDE_CODE);

CREATE INDEX OX010MS_ITEM_NAME ON OX010MS (ITEM_NAME);

-- Confirmed unit price of an item from a vendor: one registration per item
-- and registration day, applying from USE_DATE.
CREATE TABLE OX020MS (
    ADD_DATE VARCHAR(10) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    C_CODE VARCHAR(10),
    USE_DATE VARCHAR(10),
    COST_AMT NUMERIC(19,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (ADD_DATE, ITEM_CODE)
);

CREATE INDEX OX020MS_ITEM_CODE ON OX020MS (ITEM_CODE);

-- Account to which a warehouse books the issues of an item.
CREATE TABLE OX040MS (
    STRG_CODE VARCHAR(3) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    ACCT_CODE VARCHAR(7),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (STRG_CODE, ITEM_CODE)
);

-- Proper stock of an item in a warehouse.
CREATE TABLE OX050MS (
    STRG_CODE VARCHAR(3) NOT NULL,
    ITEM_CODE VARCHAR(8) NOT NULL,
    LIMI_STOCK NUMERIC(18,5),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (STRG_CODE, ITEM_CODE)
);

-- Warehouses, a tree by PARENT_CODE. The class (common code group O0002)
-- decides whether the client works with a warehouse at all.
CREATE TABLE OX060MS (
    STRG_CODE VARCHAR(3) NOT NULL,
    STRG_NAME VARCHAR(40),
    DEPT_CODE VARCHAR(4),
    PARENT_CODE VARCHAR(3),
    BUSI_GUBUN VARCHAR(2),
    UPJANG_CODE VARCHAR(4),
    USE_YN VARCHAR(1),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (STRG_CODE)
);

CREATE INDEX OX060MS_PARENT_CODE ON OX060MS (PARENT_CODE);

-- Approvers of a warehouse, numbered from 1.
CREATE TABLE OX070MS (
    STRG_CODE VARCHAR(3) NOT NULL,
    APPR_NUM INTEGER NOT NULL,
    EMP_NO VARCHAR(8),
    U_EMP_NO VARCHAR(8),
    U_DATE VARCHAR(19),
    U_IP VARCHAR(15),
    PRIMARY KEY (STRG_CODE, APPR_NUM)
);

-- The tree views. Both deliver their rows in tree order (each node followed
-- by its whole subtree, siblings by their sort key), ROWCNT numbers the rows
-- from 0 in that order, and the node text is indented by one tab per level
-- below the top, so that the tree control can be filled line by line.
--
-- How they work: NODE marks the roots (no parent, or a parent that does not
-- exist, so that no row is lost from the tree) and numbers the siblings;
-- TREE walks down from the roots and builds a sort key of six digits per
-- level (100000 + the sibling number). The key holds digits only, so it
-- sorts the same under every collation, and a parent's key is a prefix of
-- its children's. A row whose parent chain never reaches a root (a cycle)
-- is not in the view. The indent is cut from a literal of 31 tab characters
-- (deeper trees get no further indent).

-- Item class tree. DIVIDE_PATH names the class's position from the top,
-- DIVIDE_TREE is the node text "code : name".
CREATE VIEW OX030MS_VIEW AS
WITH RECURSIVE NODE AS (
    SELECT A.DIVIDE_CODE, A.DIVIDE_NAME, A.PARENT_CODE, A.DIVIDE_NO, A.DIVIDE_LEVEL,
           CASE WHEN A.PARENT_CODE IS NULL
                  OR NOT EXISTS (SELECT 1 FROM OX030MS P WHERE P.DIVIDE_CODE = A.PARENT_CODE)
                THEN 1 ELSE 0 END AS IS_ROOT
    FROM OX030MS A
), SIBLING AS (
    SELECT N.*,
           ROW_NUMBER() OVER (PARTITION BY CASE WHEN N.IS_ROOT = 1 THEN NULL ELSE N.PARENT_CODE END
                              ORDER BY COALESCE(N.DIVIDE_NO, N.DIVIDE_CODE), N.DIVIDE_CODE) AS SIB_NO
    FROM NODE N
), TREE (DIVIDE_CODE, DEPTH, SORT_KEY, DIVIDE_PATH) AS (
    SELECT S.DIVIDE_CODE, 1,
           CAST(CAST(100000 + S.SIB_NO AS VARCHAR(6)) AS VARCHAR(1000)),
           CAST(COALESCE(S.DIVIDE_NAME, S.DIVIDE_CODE) AS VARCHAR(1000))
    FROM SIBLING S
    WHERE S.IS_ROOT = 1
    UNION ALL
    SELECT S.DIVIDE_CODE, T.DEPTH + 1,
           CAST(T.SORT_KEY || CAST(100000 + S.SIB_NO AS VARCHAR(6)) AS VARCHAR(1000)),
           CAST(T.DIVIDE_PATH || ' > ' || COALESCE(S.DIVIDE_NAME, S.DIVIDE_CODE) AS VARCHAR(1000))
    FROM TREE T
    JOIN SIBLING S ON S.PARENT_CODE = T.DIVIDE_CODE AND S.IS_ROOT = 0
)
SELECT S.DIVIDE_CODE, S.DIVIDE_NAME, S.PARENT_CODE, S.DIVIDE_NO, S.DIVIDE_LEVEL,
       T.DIVIDE_PATH,
       SUBSTR('																															', 1, T.DEPTH - 1)
           || S.DIVIDE_CODE || ' : ' || COALESCE(S.DIVIDE_NAME, S.DIVIDE_CODE) AS DIVIDE_TREE,
       ROW_NUMBER() OVER (ORDER BY T.SORT_KEY) - 1 AS ROWCNT
FROM TREE T
JOIN SIBLING S ON S.DIVIDE_CODE = T.DIVIDE_CODE
ORDER BY T.SORT_KEY;

-- Warehouse tree: every column of OX060MS, STRG_PATH naming the warehouse's
-- position from the top, STRG_TREE the node text "code : name". Siblings
-- sort by code.
CREATE VIEW OX060MS_VIEW AS
WITH RECURSIVE NODE AS (
    SELECT A.*,
           CASE WHEN A.PARENT_CODE IS NULL
                  OR NOT EXISTS (SELECT 1 FROM OX060MS P WHERE P.STRG_CODE = A.PARENT_CODE)
                THEN 1 ELSE 0 END AS IS_ROOT
    FROM OX060MS A
), SIBLING AS (
    SELECT N.*,
           ROW_NUMBER() OVER (PARTITION BY CASE WHEN N.IS_ROOT = 1 THEN NULL ELSE N.PARENT_CODE END
                              ORDER BY N.STRG_CODE) AS SIB_NO
    FROM NODE N
), TREE (STRG_CODE, DEPTH, SORT_KEY, STRG_PATH) AS (
    SELECT S.STRG_CODE, 1,
           CAST(CAST(100000 + S.SIB_NO AS VARCHAR(6)) AS VARCHAR(1000)),
           CAST(COALESCE(S.STRG_NAME, S.STRG_CODE) AS VARCHAR(1000))
    FROM SIBLING S
    WHERE S.IS_ROOT = 1
    UNION ALL
    SELECT S.STRG_CODE, T.DEPTH + 1,
           CAST(T.SORT_KEY || CAST(100000 + S.SIB_NO AS VARCHAR(6)) AS VARCHAR(1000)),
           CAST(T.STRG_PATH || ' > ' || COALESCE(S.STRG_NAME, S.STRG_CODE) AS VARCHAR(1000))
    FROM TREE T
    JOIN SIBLING S ON S.PARENT_CODE = T.STRG_CODE AND S.IS_ROOT = 0
)
SELECT S.STRG_CODE, S.STRG_NAME, S.DEPT_CODE, S.PARENT_CODE, S.BUSI_GUBUN, S.UPJANG_CODE, S.USE_YN,
       S.U_EMP_NO, S.U_DATE, S.U_IP,
       T.STRG_PATH,
       SUBSTR('																															', 1, T.DEPTH - 1)
           || S.STRG_CODE || ' : ' || COALESCE(S.STRG_NAME, S.STRG_CODE) AS STRG_TREE,
       ROW_NUMBER() OVER (ORDER BY T.SORT_KEY) - 1 AS ROWCNT
FROM TREE T
JOIN SIBLING S ON S.STRG_CODE = T.STRG_CODE
ORDER BY T.SORT_KEY;
