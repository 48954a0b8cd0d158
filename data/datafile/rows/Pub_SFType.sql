-- The row of bills that name no receipt, payment or refund type, so that their prints, which join
-- the three types, still find their bill.
INSERT INTO Pub_SFType (ID, SKType, SKTypeEx, FKType, FKTypeEx, TKType, TKTypeEx) VALUES (1, 0, '', 0, '', 0, '');
