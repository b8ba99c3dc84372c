-- Reference tables of the resort suite that this client reads and never
-- writes: common codes, vendors, employees, departments, account codes,
-- business sites, and the suite's menu and permission tables. The other
-- systems of the suite own the full definitions; these hold the columns the
-- purchasing client relies on.

-- Common codes, grouped by HEAD. Every group has a header row whose DETAIL
-- is a single blank; lists leave it out with DETAIL <> ' '.
-- ITEM1 'Y': offered in lookups. ITEM2 (group O0002 only) 'Y': a warehouse
-- class this client works with. Group Z9999 labels a database user.
CREATE TABLE ZX010MS (
    HEAD VARCHAR(5) NOT NULL,
    DETAIL VARCHAR(30) NOT NULL,
    DETAIL_NAME VARCHAR(50),
    ITEM1 VARCHAR(1),
    ITEM2 VARCHAR(1),
    PRIMARY KEY (HEAD, DETAIL)
);

-- Vendors.
CREATE TABLE VA050MS (
    C_CODE VARCHAR(10) NOT NULL,
    C_NAME VARCHAR(50),
    C_NUM VARCHAR(12),
    BOSS_NAME VARCHAR(30),
    USE_YN VARCHAR(1),
    REP_PHONE VARCHAR(20),
    FAX_NO VARCHAR(20),
    LOCAL_INIT VARCHAR(10),
    PRIMARY KEY (C_CODE)
);

CREATE INDEX VA050MS_C_NAME ON VA050MS (C_NAME);

-- Employees.
CREATE TABLE QA010MS (
    EMP_NO VARCHAR(8) NOT NULL,
    EMP_K_NAME VARCHAR(30),
    PRIMARY KEY (EMP_NO)
);

CREATE INDEX QA010MS_EMP_K_NAME ON QA010MS (EMP_K_NAME);

-- Departments. DEPT_AFF_YN 'Y': left out of the work-order lookups;
-- DEPT_TYPE '2' and '3': departments that may own warehouses.
CREATE TABLE QA160MS (
    AFF_DEPT_CODE VARCHAR(4) NOT NULL,
    AFF_DEPT_NAME VARCHAR(50),
    USE_YN VARCHAR(1),
    DEPT_AFF_YN VARCHAR(1),
    DEPT_TYPE VARCHAR(2),
    PRIMARY KEY (AFF_DEPT_CODE)
);

-- Account codes.
CREATE TABLE VA020MS (
    ACCT_CODE VARCHAR(7) NOT NULL,
    ACCT_NAME VARCHAR(50),
    PRIMARY KEY (ACCT_CODE)
);

-- Business sites. Code and name come first: the site lookup selects every
-- column and shows the first two.
CREATE TABLE JA010MS (
    UPJANG_CODE VARCHAR(4) NOT NULL,
    UPJANG_NAME VARCHAR(50),
    MIS_UPJANG_GUBUN1 VARCHAR(2),
    MIS_UPJANG_GUBUN2 VARCHAR(2),
    MIS_DISPLAY_SEQ INTEGER,
    PRIMARY KEY (UPJANG_CODE)
);

-- Top-level menus of each client program of the suite (PROJECT_ID is the
-- program's executable name in upper case). DISPLAY_SEQ <= 0 hides a menu.
CREATE TABLE ZA040MS (
    PROJECT_ID VARCHAR(20) NOT NULL,
    MENU_ID VARCHAR(10) NOT NULL,
    MENU_NAME VARCHAR(50),
    DISPLAY_SEQ INTEGER,
    PRIMARY KEY (PROJECT_ID, MENU_ID)
);

-- Screens under a menu. DISPLAY_SEQ <= 0 hides the entry.
CREATE TABLE ZA050MS (
    PROJECT_ID VARCHAR(20) NOT NULL,
    MENU_ID VARCHAR(10) NOT NULL,
    PROGRAM_ID VARCHAR(6) NOT NULL,
    PROGRAM_NAME VARCHAR(50),
    DISPLAY_SEQ INTEGER,
    PRIMARY KEY (PROJECT_ID, MENU_ID, PROGRAM_ID)
);

-- Permission level of an employee in a client.
CREATE TABLE ZA130MS (
    EMP_NO VARCHAR(8) NOT NULL,
    PROJECT_ID VARCHAR(20) NOT NULL,
    PROJECT_LEVEL VARCHAR(10),
    PRIMARY KEY (EMP_NO, PROJECT_ID)
);

-- Screens granted to a level.
CREATE TABLE ZA140MS (
    PROJECT_ID VARCHAR(20) NOT NULL,
    PROJECT_LEVEL VARCHAR(10) NOT NULL,
    PROGRAM_ID VARCHAR(6) NOT NULL,
    PRIMARY KEY (PROJECT_ID, PROJECT_LEVEL, PROGRAM_ID)
);

-- Per-employee exceptions: ADD_YN 'Y' grants a screen beyond the level,
-- 'N' withdraws one.
CREATE TABLE ZA150MS (
    EMP_NO VARCHAR(8) NOT NULL,
    PROJECT_ID VARCHAR(20) NOT NULL,
    PROGRAM_ID VARCHAR(6) NOT NULL,
    ADD_YN VARCHAR(1),
    PRIMARY KEY (EMP_NO, PROJECT_ID, PROGRAM_ID)
);
