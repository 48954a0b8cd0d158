-- Structure version 19: every versioned column (month columns of staff, salary departments,
-- log statistics, owner columns of users, list switches) is present.
INSERT INTO Sys_DBInfo (DBVer) VALUES (19);
