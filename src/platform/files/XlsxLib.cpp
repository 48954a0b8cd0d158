#include "platform/files/XlsxLib.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The C library of the library's own namespace took a copy of the environment pointer when it
// was loaded; the program's setenv moves the environment later, so the copy is renewed before
// each use (the library reads it through getenv).
char*** gNamespaceEnviron = nullptr;
#endif

QString& XlsxLibError() {
  static QString error;
  return error;
}

const XlsxLib* XlsxLibLoad() {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer refuses RTLD_DEEPBIND; a namespace of its own gives the library the
  // same scope (its minizip, not QuaZip's).
  void* handle = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) handle = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so", RTLD_NOW | RTLD_LOCAL);
#else
  void* handle = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (!handle) handle = dlopen("libxlsxwriter.so", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
#endif
  if (!handle) {
    XlsxLibError() = QStringLiteral("找不到 libxlsxwriter：%1").arg(QString::fromLocal8Bit(dlerror()));
    return nullptr;
  }
#if defined(__SANITIZE_ADDRESS__)
  gNamespaceEnviron = reinterpret_cast<char***>(dlsym(handle, "environ"));
#endif
  static XlsxLib lib;
#define QX_XLSX_LOAD(name)                                                                    \
  lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));                     \
  if (!lib.name) {                                                                            \
    XlsxLibError() = QStringLiteral("libxlsxwriter 缺少函数 %1").arg(QLatin1String(#name));   \
    return nullptr;                                                                           \
  }
  QX_XLSX_FUNCTIONS(QX_XLSX_LOAD)
#undef QX_XLSX_LOAD
  return &lib;
}

}  // namespace

const XlsxLib* XlsxLib::Get() {
  static const XlsxLib* lib = XlsxLibLoad();
#if defined(__SANITIZE_ADDRESS__)
  if (gNamespaceEnviron) *gNamespaceEnviron = environ;
#endif
  return lib;
}

QString XlsxLib::Error() { return XlsxLibError(); }
