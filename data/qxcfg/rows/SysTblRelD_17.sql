-- Rows that go with a deleted staff record: its transfers and its attendance and leave rows.
INSERT INTO SysTblRelD (TableName, RelKey, RelKey2, TableRel) VALUES ('RS_Employee', 'ObjID', '', 'RS_DDGL|RS_KQB');
