-- The roots of the customer, member, contract and supplier group trees; groups are added under them by
-- the users.
INSERT INTO Pub_CusGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
INSERT INTO Mem_Group (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
INSERT INTO HT_Group (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
INSERT INTO Pub_VenGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
