-- Each month's latest closed day whose stored day stock (OZ050MS) is known
-- to equal the ledger at the end of that day: the next day closing of the
-- month carries the stock on from it instead of working back from the
-- month's end. Every change to the ledger's quantities dated on or before
-- such a day forgets it; a ledger or journal changed outside the engine
-- forgets them all (DELETE FROM OZ095MS).
CREATE TABLE IF NOT EXISTS OZ095MS (
    STOC_YYMM VARCHAR(6) NOT NULL,
    SOUND_DAY VARCHAR(10) NOT NULL,
    PRIMARY KEY (STOC_YYMM)
);
