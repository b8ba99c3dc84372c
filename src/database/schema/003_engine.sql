-- How many months before the stock ledger's first month (or before the
-- server's month, when that is earlier) a document may still be posted.
-- A date further back is almost always a typing error, and posting it
-- would fill the ledger with empty months up to the present. The same
-- setting for every workstation: change it here (UPDATE OZ093MS SET
-- POST_MONTHS_BACK = 24). NULL reads as the default of 120 months.
ALTER TABLE OZ093MS ADD COLUMN POST_MONTHS_BACK INTEGER DEFAULT 120;
