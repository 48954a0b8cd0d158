-- The ticket template of the venue kinds that print one (opening, consumption, deposits,
-- checkout, takeaway), listed in the bill window.
INSERT INTO OrderDftRpt (ID, ObjID, GridType, OrderNo, FileName, PrintPreview) VALUES
(210201, 2102, 2100, 1, '消费单', 0),
(210301, 2103, 2120, 1, '消费单', 0),
(210401, 2104, 2120, 1, '消费单', 0),
(210501, 2105, 2120, 1, '消费单', 0),
(220901, 2209, 2120, 1, '消费单', 0);
