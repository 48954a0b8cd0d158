-- The default administrator may run every statistics entry of the personnel, goods, venue, contract and service modules
-- (the report rights row of module 17: the entries' IDs between "|").
INSERT INTO Sys_Permission (UserID, RoleID, IsRpt, PermID, PermString) VALUES (1, 100017, 1, 1, '|7100|7101|7102|7103|7104|5119|7105|7106|7107|7108|7109|5313|7200|7201|7202|7203|38|6032|6036|7300|6065|6122|5117|6097|7310|519|7400|73|74|76|420|423|65|405|413|71|72|505|51|61|83|84|52|62|53|63|64|7470|2146|2147|2156|2150|81|82|7430|4172|4173|4140|4141|4142|4143|4144|4145|4146|210|313|2070|2073|2074|');
