-- The approval flow of purchase requests (document type 141, the grid type of their bill kind):
-- every user may submit a request, and the administrator approves it in one step.
INSERT INTO OA_FlowList (ID, DBID, Name, UserListPerm, StepS, Remark) VALUES (2, 141, '采购申请审批', '[所有人]', 1, '');
INSERT INTO OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) VALUES (3, 2, 1, '审批', 'Admin');
