#pragma once
// Bar codes printed by a weighing scale: the data file's pattern (gParm.StrBarCodeMode, one
// letter per position) splits a code into a goods code, a quantity and an amount.
#include <QString>

namespace mdlSystem {

// The pattern used while the data file names none.
inline constexpr const char* kDftBarCodeMode = "FFWWWWWNNNNNC";

// W positions -> goods code (leading zeros kept); N -> quantity and E -> amount, both in
// hundredths; F, C and positions past the pattern are ignored. An empty pattern becomes the
// default (kept in gParm from then on). A part without leading digits gives 0.
void ParseBarCodeByMode(const QString& strBarCode, QString& strCode, double& dblAmount,
                        double& dblMoney);

}  // namespace mdlSystem
