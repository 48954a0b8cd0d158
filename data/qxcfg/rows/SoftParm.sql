-- The personnel module (17), this build's module. Its grid definitions are those of the
-- modules 0 (shared) and 17. Its record window lists RS_Employee grouped by the department
-- tree RS_EmpGroup (column GroupID), in the list layout 7001; the navigation tree offers the
-- lookup lists education, post, employment state and post kind (Pub_TypeList 1702, 1706, 1707,
-- 1708), as the layout's own row names them. Its rights tree is every folder of the data file
-- whose windows the program opens (Sys_Roles 1 系统管理, 2 基础资料, 3 人事档案, 4 往来单位,
-- 5 商品资料, 6 进销存单据, 21 客房餐饮): the rights window lists their items, and an item left
-- out of the tree would be open to every user.
INSERT INTO SoftParm (SoftID, Caption, GridType, ColorObjID, TableGroup, TableName, ViewName, ParentKey, StrGridListIndex, StrNavIndex, TabPropInfo, RoleStrIndex)
VALUES (17, '人事档案管理系统', 7001, 0, 'RS_EmpGroup', 'RS_Employee', 'RS_Employee', 'GroupID', '0,17', '1702,1706,1707,1708', 'TabPropInfo', '1,2,3,4,5,6,21');
