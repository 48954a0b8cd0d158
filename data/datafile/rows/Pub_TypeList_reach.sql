-- The warehouse list: its entries are the rows of JXC_CK itself (the dictionary editor edits a
-- list that names its own table), shown in grid 13. Every warehouse field of the bills, the
-- goods window's 增加仓库 and the user warehouse rights (用户仓库权限设置) read JXC_CK.
INSERT INTO Pub_TypeList (ID, Code, Name, tblName, DataField, GridType, OrderNo, ParentID, NotDropDown, IsTree) VALUES (1710, 'CKName', '仓库', 'JXC_CK', '', 13, 10, 0, 0, 0);
