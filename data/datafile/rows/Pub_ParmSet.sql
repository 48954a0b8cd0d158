-- Default parameters. A data file whose parameter table is empty receives these rows from
-- the template at its first login.
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 1, 'NeedAudit', '1');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 2, 'AllowSameMakeOrder', '1');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 3, 'AllowZeroKC', '1');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 4, 'AllowFKCJZ', '1');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 5, 'THAutoCalcDD', '1');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 6, 'GoodsPriceCalcType', '0');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 7, 'AutoBuildLLD', '0');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 8, 'AmountLen', '2');
INSERT INTO Pub_ParmSet (ParentID, ID, Code, Value) VALUES (1, 9, 'MoneyLen', '2');
