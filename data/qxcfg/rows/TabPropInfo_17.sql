-- The dossier pages under the staff list of the personnel module (17), in OrderNo order: the
-- staff member's entry form (kind 0, layout 7001), the detail text (4), archive files with
-- their lending movements in the sub-grid (5, grid 7102 of RS_DAIO by PID), transfers and
-- attendance (5), attachments and photos (6) and the remark (7). No group tabs (TabPropM).
INSERT INTO TabPropInfo (ID, ObjID, SoftID, OrderNo, TabData, TabCaption, TabVisible, HasToolBar, GridType, GridChild, GridChildWidth, ControlType, OrderType, TableName, ChildTableName, ViewName) VALUES
(1701, 0, 17, 1, 0, '基本信息', -1, -1, 7001, 0, 0, 0, 0, 'RS_Employee', '', ''),
(1702, 0, 17, 2, 0, '详细资料', -1, 0, 7001, 0, 0, 4, 0, 'RS_Employee', '', ''),
(1703, 0, 17, 3, 0, '档案文件', -1, -1, 7101, 7102, 4000, 5, 0, 'RS_DAB', 'RS_DAIO', ''),
(1704, 0, 17, 4, 0, '调动记录', -1, -1, 7103, 0, 0, 5, 0, 'RS_DDGL', '', ''),
(1705, 0, 17, 5, 0, '考勤记录', -1, -1, 7104, 0, 0, 5, 0, 'RS_KQB', '', ''),
(1706, 0, 17, 6, 0, '附件资料', -1, -1, 0, 0, 0, 6, 0, 'RS_EmpFJ', '', ''),
(1707, 0, 17, 7, 0, '照片', -1, -1, 0, 0, 0, 6, 0, 'RS_EmpImg', '', ''),
(1708, 0, 17, 8, 0, '备注', -1, -1, 0, 0, 0, 7, 0, 'RS_Employee', '', '');
