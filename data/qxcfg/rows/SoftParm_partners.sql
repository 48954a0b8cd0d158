-- The partner modules: customers (2) and members (3), listed in the partner window, and
-- contracts (4), listed in the record window, whose entry form picks its customer from the
-- partner window. Each lists its table through a view of the same name (no join with the group
-- table, so that the search bar's columns are those of the table), grouped by its group table
-- on GroupID. Their grid definitions are shared (GridList.SoftID 0), so that the partner
-- windows open beside any running module.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (2, '客户管理', 2001, 0, 'Pub_CusGroup', 'Pub_Customer', 'Pub_Customer', 'GroupID', '0,2', '', 'TabPropInfo', '1,2,4');
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (3, '会员管理', 3010, 0, 'Mem_Group', 'Member', 'Member', 'GroupID', '0,3', '', 'TabPropInfo', '1,2,4');
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (4, '合同管理', 4001, 0, 'HT_Group', 'HTB', 'HTB', 'GroupID', '0,4', '', 'TabPropInfo', '1,2,4');
