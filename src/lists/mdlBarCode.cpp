/*
 * Walks a scale's bar code and the pattern side by side, sorting characters into three texts that
 * are converted once the walk ends.
 */
#include "lists/mdlBarCode.h"

#include "common/Vb.h"
#include "system/mdlParm.h"

namespace mdlSystem {

void ParseBarCodeByMode(const QString& strBarCode, QString& strCode, double& dblAmount,
                        double& dblMoney) {
  if (gParm.StrBarCodeMode.isEmpty()) gParm.StrBarCodeMode = QString::fromLatin1(kDftBarCodeMode);
  const QString& mode = gParm.StrBarCodeMode;
  QString code, quantity, money;
  for (int i = 0; i < strBarCode.size() && i < mode.size(); ++i) {
    switch (mode.at(i).unicode()) {
      case 'W': code += strBarCode.at(i); break;
      case 'N': quantity += strBarCode.at(i); break;
      case 'E': money += strBarCode.at(i); break;
      default: break;  // flag digits, the check digit
    }
  }
  strCode = code;
  // "2100123012505" under the default pattern gives code "00123" and quantity "01250", so 12.5;
  // with no E position the amount is 0.
  dblAmount = vb::Val(quantity) / 100.0;
  dblMoney = vb::Val(money) / 100.0;
}

}  // namespace mdlSystem
