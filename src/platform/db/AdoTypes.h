#pragma once
// Value classes of ADO field types (Field::Type): how a column's value is read, shown and
// written into SQL.

namespace adotypes {

// The numeric types: 2-6, 14, 16-21 and 131.
inline bool IsNumFieldType(int adoType) {
  return (adoType >= 2 && adoType <= 6) || adoType == 14 || (adoType >= 16 && adoType <= 21) ||
         adoType == 131;
}

// The whole-number types among them: 2, 3 and 16-21.
inline bool IsWholeFieldType(int adoType) { return adoType == 2 || adoType == 3 || (adoType >= 16 && adoType <= 21); }

// The date types: 7, 133, 134 and 135.
inline bool IsDateFieldType(int adoType) { return adoType == 7 || (adoType >= 133 && adoType <= 135); }

// 1 number, 2 date, 3 yes/no (11), 0 text and every other type.
inline int GetFieldTypeClass(int adoType) {
  if (IsNumFieldType(adoType)) return 1;
  if (IsDateFieldType(adoType)) return 2;
  if (adoType == 11) return 3;
  return 0;
}

}  // namespace adotypes
