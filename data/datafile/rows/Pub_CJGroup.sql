-- The root of the goods group tree; goods groups are added under it by the users.
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
