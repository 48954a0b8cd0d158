-- The pages under the customers' list (module 2): the customer's entry form (kind 0, layout
-- 2001), the detail text (4) and the remark (7).
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(201, 0, 2, 1, 0, '基本信息', -1, -1, 2001, 0, 0, 0, 0, 'Pub_Customer', '', ''),
(202, 0, 2, 2, 0, '详细资料', -1, 0, 2001, 0, 0, 4, 0, 'Pub_Customer', '', ''),
(203, 0, 2, 3, 0, '备注', -1, -1, 0, 0, 0, 7, 0, 'Pub_Customer', '', '');
