-- The root of the department tree; departments are added under it by the users.
INSERT INTO RS_EmpGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '', '所有', '', 0);
