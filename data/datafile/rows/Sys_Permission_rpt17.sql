-- The default administrator may run every statistics entry of the personnel module (the
-- report rights row of module 17: the entries' IDs between "|").
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 100017, 1, 1, '|7100|7101|7102|7103|7104|5119|7105|7106|7107|7108|7109|5313|');
