#include "app/mdlUpgradeShipped.h"

namespace upgrade_detail {

namespace {

// Tables whose shipped rows reach older databases. The users' own tables (departments, staff,
// users, window places ...) are not here: their shipped rows are only a start.
const QList<KeyedTable> kKeyedTables = {
    {"datafile", "Sys_Roles", "ID", ""},
    {"datafile", "Sys_Permission", "UserID;RoleID;IsRpt", "ID"},
    {"datafile", "Pub_ParmSet", "Code", ""},
    {"datafile", "Pub_TypeList", "ID", ""},
    // The entries of the shipped lists (a list without its entries offers nothing to choose).
    {"datafile", "Pub_TypeDetail", "ID", ""},
    {"datafile", "Sys_Info", "ID", ""},
    {"datafile", "Pub_CusGroup", "ID", ""},
    {"datafile", "Mem_Group", "ID", ""},
    {"datafile", "HT_Group", "ID", ""},
    {"datafile", "Pub_CJGroup", "ID", ""},
    {"datafile", "OA_FlowList", "ID", ""},
    {"datafile", "OA_FlowStep", "ID", ""},
    {"qxcfg", "SoftParm", "SoftID", ""},
    {"qxcfg", "GridList", "GridType", ""},
    {"qxcfg", "GridDisp", "GridType;Key", "ID"},
    {"qxcfg", "DBTblList", "ID", ""},
    {"qxcfg", "DBTblField", "ID", ""},
    {"qxcfg", "DBTblDftRpt", "ID", ""},
    {"qxcfg", "AnlyList", "ID", ""},
    {"qxcfg", "AnlyDftRptFile", "ID", ""},
    {"qxcfg", "TabPropInfo", "ID", ""},
    {"qxcfg", "SysTblRelD", "TableName", ""},
    {"qxcfg", "TypeList", "ID", ""},
    {"qxcfg", "Pub_TypeList", "ID", ""},
    {"qxcfg", "RptList", "ID", ""},
    {"qxcfg", "OrderList", "ID", ""},
    {"qxcfg", "OrderField", "ID", ""},
    {"qxcfg", "OrderDftRpt", "ID", ""},
};

// Values earlier releases shipped in rows that ship another value now, one line each:
// {database, table, key, column, earlier value}. tools/upgrade_values.py prints the lines for
// two builds' shipped databases.
const QList<EarlierValue> kEarlierValues = {
    // The builds of commits a806d4b and da0928c.
    {"qxcfg", "DBTblList", "ID=12", "Cols", "1"},
    {"qxcfg", "DBTblList", "ID=7001", "AutoCode", "0"},
    {"qxcfg", "DBTblList", "ID=7001", "Cols", "3"},
    {"qxcfg", "DBTblList", "ID=7001", "Format", ""},
    {"qxcfg", "DBTblList", "ID=7001", "PreCode", ""},
    {"qxcfg", "DBTblList", "ID=7001", "StrNavIndex", ""},
    {"qxcfg", "DBTblList", "ID=7101", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=7102", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=7103", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=7104", "Cols", "2"},
    {"qxcfg", "SoftParm", "SoftID=17", "RoleStrIndex", ""},
    {"qxcfg", "SoftParm", "SoftID=17", "StrNavIndex", ""},
    {"qxcfg", "SoftParm", "SoftID=17", "TabPropInfo", ""},
    // The build of commit c8c254a.
    {"qxcfg", "DBTblList", "ID=2001", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=3010", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=4001", "Cols", "2"},
    {"qxcfg", "DBTblList", "ID=4001", "NeedAuth", "0"},
    {"qxcfg", "SoftParm", "SoftID=17", "Caption", "zazuzuzi"},
    {"qxcfg", "GridDisp", "GridType=7001;Key=Tel", "Width", "1300"},
    {"qxcfg", "AnlyList", "ID=7101", "SqlQuery",
     "Select DepartMent As Name, Count(*) As SumCount From RS_Employee Group By DepartMent Order By DepartMent"},
};

}  // namespace

const QList<KeyedTable>& KeyedTables() { return kKeyedTables; }
const QList<EarlierValue>& EarlierValues() { return kEarlierValues; }

}  // namespace upgrade_detail
