-- The default administrator. The login dialog tells a first user to log in as Admin with an
-- empty password and to set passwords afterwards, so the stored password is empty (the
-- scrambled form of an empty password is the empty text).
INSERT INTO Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd, GroupID, PermID, AuthGrade, IsGroup, UserAuthID, IsTemp)
VALUES (1, 0, 1, 'Admin', 'Admin', '', 0, 0, 0, 0, 0, 0);
