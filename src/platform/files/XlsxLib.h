#pragma once
// libxlsxwriter, loaded on first use with a symbol scope of its own. It zips through the
// system's minizip, whose function names QuaZip (linked into the program for reading
// workbooks and filling .docx files) exports too; linked the usual way, the library's zip calls
// land in QuaZip's functions and crash. Loaded with RTLD_DEEPBIND it finds its own. So the
// program does not link libxlsxwriter: every call goes through the pointers here.
//
//   const XlsxLib* x = XlsxLib::Get();   // nullptr when the library is missing (Error() says)
//   lxw_workbook* wb = x->workbook_new(path);
#include <xlsxwriter.h>

#include <QString>

#define QX_XLSX_FUNCTIONS(X)                                                                    \
  X(workbook_new) X(workbook_new_opt) X(workbook_add_worksheet) X(workbook_add_format)         \
  X(workbook_close) X(lxw_workbook_free) X(lxw_strerror) X(workbook_define_name)               \
  X(format_set_num_format) X(format_set_align) X(format_set_text_wrap) X(format_set_pattern)   \
  X(format_set_bg_color) X(format_set_font_color) X(format_set_bold)                          \
  X(worksheet_write_number) X(worksheet_write_string) X(worksheet_write_boolean)              \
  X(worksheet_write_datetime) X(worksheet_write_blank) X(worksheet_set_column)                \
  X(worksheet_set_row_opt) X(worksheet_merge_range) X(worksheet_set_margins)                  \
  X(worksheet_set_h_pagebreaks) X(worksheet_set_v_pagebreaks)                               \
  X(format_set_font_name) X(format_set_font_size) X(format_set_italic) X(format_set_underline) \
  X(format_set_top) X(format_set_bottom) X(format_set_left) X(format_set_right)               \
  X(format_set_top_color) X(format_set_bottom_color) X(format_set_left_color)                 \
  X(format_set_right_color) X(worksheet_set_landscape) X(worksheet_set_paper)                 \
  X(worksheet_insert_image_buffer_opt)

struct XlsxLib {
#define QX_XLSX_POINTER(name) decltype(&::name) name = nullptr;
  QX_XLSX_FUNCTIONS(QX_XLSX_POINTER)
#undef QX_XLSX_POINTER

  // The loaded library; nullptr when it (or one of its functions) could not be loaded.
  static const XlsxLib* Get();
  static QString Error();
};
