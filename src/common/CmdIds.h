#pragma once
// The command IDs of the main window's command bars: every menu item, toolbar button, pop-up
// entry and key binding carries one, and the dispatch, the command states and the rights gate
// (a command's rights item is its ID) know commands by it. The IDs are stored in users' saved
// toolbar layouts and in the rights tables, so they never change; the names say what the
// command is called in the menus.

namespace CmdId {

// Not a command: the top-level menus and sub-menus that only hold others.
inline constexpr int MenuOnly = -1;

inline constexpr int CloseWindow = 3;              // "关闭" (the main window's pop-up menu)
inline constexpr int EmailUs = 1020;               // "给我Email"
inline constexpr int HomePage = 1021;              // "访问主页"
inline constexpr int HelpManual = 1022;            // "帮助手册"
inline constexpr int OnlineUpdate = 1023;          // "在线更新"
inline constexpr int ToolsMenu = 1025;             // "工具(&T)"
inline constexpr int Calculator = 1026;            // "计算器"
inline constexpr int PhoneAreaLookup = 1027;       // "电话号码归属地"
inline constexpr int IpAddressLookup = 1028;       // "IP地址查询"
inline constexpr int SystemOptions = 1029;         // "系统选项"
inline constexpr int PerpetualCalendar = 1030;     // "万年历"
inline constexpr int SystemLog = 1031;             // "系统日志"
inline constexpr int AddGroup = 1035;              // "增加分组"
inline constexpr int AddSubGroup = 1036;           // "增加子分组"
inline constexpr int DeleteGroup = 1037;           // "删除分组"
inline constexpr int RenameGroup = 1038;           // "重命名分组"
inline constexpr int MoveUp = 1041;                // "分组上移", "上移"
inline constexpr int MoveDown = 1042;              // "分组下移", "下移"
inline constexpr int PersonnelPartners = 1043;     // "Person": the partner window of staff
inline constexpr int ThemeWinXp = 1058;            // "WinXp样式"
inline constexpr int ThemeOffice2003 = 1060;       // "Office2003样式"
inline constexpr int ThemeOffice2000 = 1061;       // "Office2000样式"
inline constexpr int ThemeNativeXp = 1062;         // "NativeXp样式"
inline constexpr int ShowHideGroups = 1063;        // "显示/隐藏分组"
inline constexpr int SelectAll = 1064;             // "全选"
inline constexpr int BookmarksMenu = 1065;         // "书签"
inline constexpr int PreviousBookmark = 1066;      // "上一书签"
inline constexpr int NextBookmark = 1067;          // "下一书签"
inline constexpr int ClearBookmarks = 1068;        // "清除所有书签"
inline constexpr int SetBookmark = 1069;           // "设置书签"
inline constexpr int HideColumns = 1070;           // "显示隐藏列" (of the grid)
inline constexpr int UserSettings = 1073;          // "用户设置"
inline constexpr int ChangePassword = 1074;        // "密码修改"
inline constexpr int ExportData = 1075;            // "导出数据"
inline constexpr int ImportData = 1076;            // "导入数据"
inline constexpr int Statistics = 1077;            // "统计查询", toolbar "统计报表"
inline constexpr int SwitchUser = 1078;            // "切换用户" / "用户登录"
inline constexpr int OperationsMenu = 1079;        // "操作"
inline constexpr int PinyinCodes = 1092;           // "生成拼音码"
inline constexpr int InterfaceScheme = 1093;       // "界面方案"
inline constexpr int ExportToExcel = 1094;         // "导出到Excel"
inline constexpr int LargeIcons = 1097;            // "显示大图标"
inline constexpr int ToolbarIconsMenu = 1099;      // "工具条图标"
inline constexpr int MediumIcons = 1100;           // "显示中等图标"
inline constexpr int SmallIcons = 1103;            // "显示小图标"
inline constexpr int PostcodeLookup = 1104;        // "邮编查询"
inline constexpr int ViewAnnouncement = 1118;      // "查看公告"
inline constexpr int Add = 1134;                   // "增加"
inline constexpr int AddSimilar = 1135;            // "复制增加"
inline constexpr int Edit = 1136;                  // "修改"
inline constexpr int Delete = 1137;                // "删除"
inline constexpr int ShowHideColumns = 1142;       // "显示隐藏列"
inline constexpr int ShowReminders = 1156;         // "显示提醒"
inline constexpr int ShowHideProperties = 1158;    // "显示隐藏属性"
inline constexpr int Renumber = 1159;              // "重新编码"
inline constexpr int IdCardCheck = 1160;           // "身份证验证"
inline constexpr int PartnerTableNav = 1161;       // partner window over table list 4018
inline constexpr int GoodsManagement = 1175;       // "商品管理"
inline constexpr int SystemSettings = 1182;        // "系统设置", toolbar "类别维护"
inline constexpr int ShiftLogin = 1183;            // "JBGL": logs in again as 1078
inline constexpr int ClearData = 1184;             // "清空数据"
inline constexpr int Notepad = 1185;               // "记事本"
inline constexpr int BackupData = 1186;            // "备份数据"
inline constexpr int RestoreData = 1187;           // "恢复数据"
inline constexpr int CompactData = 1188;           // "压缩数据"
inline constexpr int MemberManagement = 1189;      // "会员管理"
inline constexpr int CompanyInfo = 1191;           // "公司信息", "单位资料", toolbar "公司资料"
inline constexpr int StaffManagement = 1192;       // "员工管理"
inline constexpr int UpgradeDatabase = 1193;       // "数据库升级"
inline constexpr int ShowAnnouncementPage = 1197;  // "ShowWebB"
inline constexpr int TechnicianManagement = 1198;  // "技师管理"
inline constexpr int HandTagManagement = 1199;     // "手牌管理"
inline constexpr int RepairPlan = 1203;            // "维修计划"
inline constexpr int OverhaulPlan = 1204;          // "检修计划"
inline constexpr int EquipmentInOut = 1205;        // "设备出入库"
inline constexpr int EquipmentTest = 1207;         // "设备试验"
inline constexpr int RepairManagement = 1208;      // "维修管理"
inline constexpr int ContractManagement = 1212;    // "合同管理"
inline constexpr int CustomerManagement = 1213;    // "客户管理"
inline constexpr int ContainerChart = 1214;        // "集装箱动态图"
inline constexpr int PartnerTableModal = 1219;     // "PD": partner window over table list 5036
inline constexpr int OpenRunningModule = 1302;     // the record window of the running module
inline constexpr int TypeListSettings = 1357;      // the type-list editor of list 30
// The configured external programs 1 to 5 are ExternalProgramBase + n ("SysInfo.ini").
inline constexpr int ExternalProgramBase = 1650;
inline constexpr int ExternalProgram1 = 1651;
inline constexpr int ExternalProgram2 = 1652;
inline constexpr int ExternalProgram3 = 1653;
inline constexpr int ExternalProgram4 = 1654;
inline constexpr int ExternalProgram5 = 1655;
inline constexpr int PartnerTableLoadAll = 1705;   // partner window over table list 7082
inline constexpr int EquipmentRepairReport = 1802; // "设备报修"
inline constexpr int MyRepairs = 1807;             // "待我维修"
inline constexpr int MaintenancePlan = 1808;       // "保养计划"
inline constexpr int InspectionPlan = 1809;        // "点检计划"
inline constexpr int ShowWorkbench = 1906;         // "显示工作台" / "隐藏工作台"
// The bill lists of the kinds no partner owns, under 操作: their IDs carry the kind.
inline constexpr int StockTakingBills = 19056;     // "盘点单" (bill kind 56)
inline constexpr int TransferBills = 19057;        // "调拨单" (bill kind 57)
inline constexpr int NotSavedInLayout = 9148;      // a toolbar control the saved layout skips
inline constexpr int WindowList = 35000;           // "文件列表": the open child windows
inline constexpr int ToolbarList = 59392;          // the list of toolbars
inline constexpr int OpenDataFile = 57601;         // "打开(&O)"
inline constexpr int Exit = 57602;                 // "退出(&C)"
inline constexpr int Save = 57603;                 // "保存(&S)"
inline constexpr int Copy = 57634;                 // "复制(&C)"
inline constexpr int Cut = 57635;                  // "剪切"
inline constexpr int Paste = 57637;                // "粘贴(P)"
inline constexpr int ArrangeIcons = 57649;         // "排列图标"
inline constexpr int Cascade = 57650;              // "层叠(&C)"
inline constexpr int Tile = 57651;                 // "平铺"
inline constexpr int About = 57664;                // "关于"
inline constexpr int ExitApp = 57665;              // "退出(&E)"
inline constexpr int StatusBar = 59393;            // "状态条"
inline constexpr int Search = 65532;               // the record windows' search, key F3

// ---- the record window's own commands (context menus, toolbars, keys) ----------------------
// The record window acts on these as well as on some of the main window's IDs above (1031,
// 1035 ... 1042, 1066 ... 1069, 1075 ... 1077, 1092, 1094, 1134 ... 1137, 1142, 1158, 1159,
// 65532). Its context menu uses 3 for the order numbers, the main window's pop-up for closing.
inline constexpr int GridSetPropEx = -3;           // "显示隐藏列" of the second property grid
inline constexpr int BatchEdit = -2;               // "批量修改"
inline constexpr int DeptFromGroup = -4;           // "自动让部门等于分组"
inline constexpr int SameNameKey = 0;              // as SameName: the F-key of the duplicates
inline constexpr int ExportColumn = 2;             // "导出选定字段"
inline constexpr int OrderNoFromSort = 3;          // "按照当前排序生产新序号"
inline constexpr int PictureGridColumns = 7;       // "显示隐藏列" of the picture grid
inline constexpr int SameCodeRows = 9;             // "查找编码相同"
inline constexpr int SameNameRows = 10;            // "查找名称相同"
inline constexpr int SameBarCodeRows = 11;         // "查找条形码相同"
inline constexpr int AddChild = 12;                // "增加子节点", "增加子合同"
inline constexpr int ViewAttachment = 13;          // "查看附件"
inline constexpr int CopyPropsToSelected = 14;     // "拷贝属性到选定主表内容"
inline constexpr int PickGroup = 15;               // "选择该分组"
inline constexpr int AddEquipInOut = 17;           // an equipment movement record
inline constexpr int AddEquipTransfer = 18;        // an equipment transfer record
inline constexpr int AddEquipTransfer2 = 19;       // the same from a second menu
inline constexpr int PropSortOrder = 20;           // "设置自定义排列顺序"
inline constexpr int PictureWebMode = 21;          // pictures read from the web server
inline constexpr int DefaultPrintPhoto = 22;       // "设置为缺省打印照片"
inline constexpr int DefaultPhoto = 23;            // "设置为缺省照片"
inline constexpr int PropAddCamera = 24;           // property row added from the document camera
inline constexpr int SetParent = 25;               // "设置父节点"
inline constexpr int ClearParent = 26;             // "取消父节点"
inline constexpr int CollapseTreeList = 27;        // "自动收缩子节点"
inline constexpr int CopyAddChild = 28;            // "复制增加子节点"
inline constexpr int PrintList = 29;               // "打印列表": the list through the report window
inline constexpr int GroupRights = 1034;           // "查看权限设置"
inline constexpr int ExpandGroups = 1039;          // "展开所有"
inline constexpr int CollapseGroups = 1040;        // "折叠"
inline constexpr int ExecutePlan = 1044;           // "执行此计划"
inline constexpr int ExportPropGrid = 1052;        // the property grid exported
inline constexpr int EmailGroup = 1080;            // "发送Email"
inline constexpr int NavSettings = 1123;           // "导航显示设置"
inline constexpr int PropAdd = 1124;               // "增加" on a property tab
inline constexpr int PropRename = 1125;            // "重命名文件"
inline constexpr int PropDelete = 1126;            // "删除" on a property tab
inline constexpr int PropColumns = 1127;           // "显示隐藏列" of the property grid
inline constexpr int PropExport = 1129;            // "导出" on a property tab
inline constexpr int OpenAttachment = 1131;        // "查看"
inline constexpr int DeleteEmptyNames = 1138;      // "删除名称为空的记录"
inline constexpr int AdvSearch = 1144;             // the advanced search
inline constexpr int PickInsert = 1145;            // "选择插入"
inline constexpr int SameName = 1146;              // "名称相同"
inline constexpr int SameMobile = 1147;            // "手机相同"
inline constexpr int SameEmail = 1148;             // "邮件相同"
inline constexpr int EmailSelected = 1149;         // "给选定用户发送Email"
inline constexpr int PropPageSettings = 1150;      // "属性页显示设置"
inline constexpr int ScrapAssets = 1151;           // "资产清理"
inline constexpr int SameCode = 1152;              // "编码相同"
inline constexpr int SameCorp = 1153;              // "公司相同"
inline constexpr int ColumnSortOrder = 1155;       // "自定义排列顺序"
inline constexpr int Refresh = 1216;               // the navigation and the whole list reloaded
inline constexpr int AutoScrap = 1467;             // "自动报废"
inline constexpr int AutoDailyRent = 1468;         // "自动计算日租金"
inline constexpr int AutoCalc = 1515;              // "自动计算"
inline constexpr int BuildAssetDetails = 1829;     // "自动生成资产明细", "自动生成附属设备"
inline constexpr int SendNotice = 1901;            // "发送通知信息"
inline constexpr int GroupLayout = 1903;           // the selected group's layout
inline constexpr int GroupLayoutWithSub = 1904;    // the layout of the group and its sub-groups
inline constexpr int CardLoss = 20031;             // "会员卡挂失"
inline constexpr int CardLossCancel = 20032;       // "取消挂失"
inline constexpr int CardChange = 20033;           // "会员卡换卡"

}  // namespace CmdId
