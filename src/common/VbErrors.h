#pragma once
// VB and ADO error numbers the program raises, passes over or tests for. Code names them
// here instead of writing the numbers.

namespace VbErr {

inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int InternalError = 51;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int ObjectNotSet = 91;             // object variable or With block not set
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int BadIndex = 381;                // invalid property array index
inline constexpr int PropertyReadOnly = 383;
inline constexpr int ObjectRequired = 424;
inline constexpr int KeyInUse = 457;                // key already associated with an element
inline constexpr int InvalidPicture = 481;
inline constexpr int ControlNameInUse = 727;         // a control of that name already exists
inline constexpr int AdoBadArgument = 3001;         // arguments of the wrong type, out of range
inline constexpr int AdoNoCurrentRecord = 3021;     // BOF or EOF
inline constexpr int ItemNotFound = 3265;           // no field of that name (missing field)
inline constexpr int AdoObjectClosed = 3704;
inline constexpr int AdoConnectionFailed = 3709;
inline constexpr int DictionaryRemoveFailed = 32811; // removing a key the dictionary lacks
inline constexpr int AdoFailed = -2147467259;       // E_FAIL: the engine refused

}  // namespace VbErr
