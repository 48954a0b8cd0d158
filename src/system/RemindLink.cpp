/*
 * Holds the one shared set of reminder callbacks, empty until filled.
 */
#include "system/RemindLink.h"

RemindCommandServices& RemindServices() {
  static RemindCommandServices services;
  return services;
}
