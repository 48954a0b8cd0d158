-- The default administrator (Sys_Users.ID 1) holds every operation of every item, strict and
-- secret fields included; positions 8 and 12 to 15 carry no operation and stay "X".
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 101, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 102, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 103, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 104, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 105, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 106, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 107, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 108, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 109, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 110, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 201, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 202, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 203, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 301, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 302, 0, 1, 'AAAAAAAXAAAXXXX');
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 303, 0, 1, 'AAAAAAAXAAAXXXX');
