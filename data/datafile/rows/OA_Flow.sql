-- The approval flow of contracts (document type 4001, the contract table's grid type): every
-- user may start it, and its two steps, 初审 and 终审, are both signed by the administrator.
-- No window edits flows: an office names its own approvers in AuthManList (user names
-- separated by ",", or "[本级领导]" and "[上级领导]").
INSERT INTO OA_FlowList (ID, DBID, Name, UserListPerm, StepS, Remark) VALUES (1, 4001, '合同审批', '[所有人]', 1, '');
INSERT INTO OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) VALUES (1, 1, 1, '初审', 'Admin');
INSERT INTO OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) VALUES (2, 1, 2, '终审', 'Admin');
