-- The example venue of the default data file: rooms of two types (hotel_group 1 标准间,
-- 2 豪华套房) charged by the day, half day or hour, with the deposit per booked day; goods of
-- the venue's goods classes (MtlType 1 a technician's service, 2 a room or box charge, 0 an
-- ordinary item) in their goods groups; the technicians in their rota order, all free.
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (1, 1, 1, '101', '101房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8101', '一楼', 1, 1);
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (2, 1, 2, '102', '102房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8102', '一楼', 1, 1);
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (3, 1, 3, '103', '103房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8103', '一楼', 1, 1);
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (4, 1, 4, '104', '104房', '标准间', 0, 288, 168, 58, 200, 1, 0, 2, 1, 2, '8104', '一楼', 1, 1);
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (5, 2, 5, '201', '201房', '豪华套房', 0, 588, 328, 98, 500, 1, 0, 1, 1, 1, '8201', '二楼', 1, 1);
INSERT INTO Hotel (ID, ObjID, OrderNo, Code, Name, GroupName, State, PriceDay, PriceHalf, PriceHour, PriceYJ, Agio, MinConsume, MaxMans, CanHourJF, AmountBed, RoomTel, Address, IsHotel, YZDays) VALUES (6, 2, 6, '202', '202房', '豪华套房', 0, 588, 328, 98, 500, 1, 0, 1, 1, 1, '8202', '二楼', 1, 1);
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (2101, 1, 1, '21', '房费', '', 0);
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (2102, 1, 2, '22', '技师服务', '', 0);
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (2103, 1, 3, '23', '酒水', '', 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2101, 'FF01', '标准间房费', 1, 2101, 2, '间', 288, 288, 288, 288, 1, 1, 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2102, 'FF02', '豪华套房房费', 2, 2101, 2, '间', 588, 588, 588, 588, 1, 1, 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2103, 'FF03', '钟点房费', 3, 2101, 2, '小时', 58, 58, 58, 58, 1, 1, 1);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2104, 'JS01', '足疗', 4, 2102, 1, '钟', 128, 128, 128, 128, 1, 0, 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2105, 'JS02', '按摩', 5, 2102, 1, '钟', 98, 98, 98, 98, 1, 0, 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2106, 'JD01', '矿泉水', 6, 2103, 0, '瓶', 5, 5, 5, 5, 1, 0, 0);
INSERT INTO Pub_CJB (ID, Code, Name, OrderNo, GroupID, MtlType, Unit, OriginPrice, SalePrice, Price, CJPrice, Agio, IsRoom, HourJF) VALUES (2107, 'JD02', '啤酒', 7, 2103, 0, '瓶', 12, 12, 12, 12, 1, 0, 0);
INSERT INTO YL_JS (ID, ObjID, OrderNo, Code, Name, Sex, JSState, Remark) VALUES (1, 0, 1, '01', '张丽', '女', '闲', '');
INSERT INTO YL_JS (ID, ObjID, OrderNo, Code, Name, Sex, JSState, Remark) VALUES (2, 0, 2, '02', '李强', '男', '闲', '');
INSERT INTO YL_JS (ID, ObjID, OrderNo, Code, Name, Sex, JSState, Remark) VALUES (3, 0, 3, '03', '王芳', '女', '闲', '');
