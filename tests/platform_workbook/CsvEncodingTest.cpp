// How CSV bytes without a byte-order mark are read: generated lists of names, departments,
// addresses, goods and dates, from one cell to hundreds of rows, written in each encoding an
// office's spreadsheet saves (made here with iconv), must come back as they were written or,
// in an encoding the reader does not take, be refused; never read as other characters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <QMap>
#include <QStringList>
#include <functional>
#include <iostream>
#include <random>

#include "platform/files/WorkbookReader.h"

using namespace qxfiles;

namespace {

// The text in an iconv encoding; fails the test where the encoding cannot hold it.
QByteArray CseEncode(const QString& text, const char* encoding) {
  // Kept open: opening loads the encoding's module anew each time.
  static QMap<QByteArray, iconv_t> open;
  iconv_t& cd = open[QByteArray(encoding)];
  if (!cd) cd = iconv_open(encoding, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  QByteArray in = text.toUtf8(), out(in.size() * 4 + 16, Qt::Uninitialized);
  char* src = in.data();
  char* dst = out.data();
  size_t srcLeft = size_t(in.size()), dstLeft = size_t(out.size());
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  EXPECT_NE(r, size_t(-1)) << encoding << " cannot hold " << text.toStdString();
  out.resize(dst - out.data());
  return out;
}

// GBK as Windows' code page 936 writes it: the euro sign is the single byte 0x80.
QByteArray CseCp936(const QString& text) {
  QByteArray out;
  const QStringList pieces = text.split(QChar(0x20AC));
  for (int i = 0; i < pieces.size(); ++i) out += (i ? "\x80" : "") + CseEncode(pieces[i], "GBK");
  return out;
}

// Every character of a block of byte pairs that the encoding holds (leads and trails given).
QString CsePairs(const char* encoding, int leadFrom, int leadTo, int trailFrom, int trailTo) {
  QString chars;
  iconv_t cd = iconv_open("UTF-16LE", encoding);
  for (int lead = leadFrom; lead <= leadTo; ++lead) {
    for (int trail = trailFrom; trail <= trailTo; ++trail) {
      char in[2] = {char(lead), char(trail)};
      char16_t out[4];
      char* src = in;
      char* dst = reinterpret_cast<char*>(out);
      size_t srcLeft = 2, dstLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && dstLeft == sizeof out - 2) chars += QChar(out[0]);
    }
  }
  iconv_close(cd);
  return chars;
}

struct CseWords {
  QStringList surnames, given, depts, goods, addresses, sexes, titles;
  QString rare, traditional, extension;  // single characters mixed into Chinese names
  QString anyChar;                        // the common block of the character set, any of which a name may hold
  bool spacedName = false;                // "given surname"
};

QStringList CseChars(const QString& s) {
  QStringList out;
  for (const QChar c : s) out << QString(c);
  return out;
}

CseWords CseChinese() {
  CseWords w;
  w.surnames = CseChars(QStringLiteral(
      "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金石"
      "廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"));
  w.given = CseChars(QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉萍红鹏辉建文志雪梅颖兰凤洁琳素云莲真环荣爱妹飞"
                                    "斌波宁浩凯俊峰晨瑞嘉怡欣佳慧婷倩雯彤宇轩博皓"));
  w.rare = QStringLiteral("喆珺昇堃玥垚琤彧翀婧琰晗皞");
  w.traditional = QStringLiteral("楊綸陳張劉黃國華電話東書業會計學們風龍鳳嬌麗偉強軍濤傑");
  w.extension = QStringLiteral("䶮㙟䲜㐀");
  w.depts = {QStringLiteral("销售部"), QStringLiteral("财务部"), QStringLiteral("人事部"), QStringLiteral("技术部"),
             QStringLiteral("仓库"),   QStringLiteral("行政部"), QStringLiteral("市场部"), QStringLiteral("客服中心")};
  w.goods = {QStringLiteral("笔记本电脑"), QStringLiteral("打印纸"), QStringLiteral("办公椅"), QStringLiteral("矿泉水"),
             QStringLiteral("签字笔"),     QStringLiteral("文件柜"), QStringLiteral("投影仪"), QStringLiteral("咖啡机")};
  w.addresses = {QStringLiteral("北京市朝阳区建国路88号"), QStringLiteral("上海市浦东新区世纪大道100号"),
                 QStringLiteral("广州市天河区体育西路"),   QStringLiteral("深圳市南山区科技园"),
                 QStringLiteral("杭州市西湖区文三路"),     QStringLiteral("成都市武侯区人民南路")};
  w.sexes = {QStringLiteral("男"), QStringLiteral("女")};
  w.titles = QStringLiteral("姓名,电话,部门,地址,商品,数量,单价,日期,性别,备注").split(u',');
  w.anyChar = CsePairs("GB2312", 0xB0, 0xD7, 0xA1, 0xFE);
  return w;
}

CseWords CseTraditional() {
  CseWords w;
  w.surnames = CseChars(QStringLiteral("陳林黃張李王吳劉蔡楊許鄭謝郭洪曾邱廖賴周葉蘇莊呂江何蕭羅高潘簡朱鍾彭游詹胡施沈余趙盧梁顏柯孫魏"
                                       "翁戴范宋方"));
  w.given = CseChars(QStringLiteral("偉芳娜敏靜麗強磊軍洋勇豔傑娟濤明超秀霞平剛桂英華玉萍紅鵬輝建文志雪梅穎蘭鳳潔琳怡欣佳慧婷倩雯彤宇軒博"));
  w.depts = QStringLiteral("業務部,會計部,人事部,技術部,倉庫,行政部,行銷部,客服中心").split(u',');
  w.goods = QStringLiteral("筆記型電腦,影印紙,辦公椅,礦泉水,簽字筆,檔案櫃,投影機,咖啡機").split(u',');
  w.addresses = QStringLiteral("台北市信義區松仁路100號,新北市板橋區文化路一段,台中市西屯區台灣大道,高雄市前鎮區中山二路,桃園市中壢區中正路")
                    .split(u',');
  w.sexes = {QStringLiteral("男"), QStringLiteral("女")};
  w.titles = QStringLiteral("姓名,電話,部門,地址,商品,數量,單價,日期,性別,備註").split(u',');
  w.anyChar = CsePairs("BIG5", 0xA4, 0xC6, 0x40, 0x7E) + CsePairs("BIG5", 0xA4, 0xC6, 0xA1, 0xFE);
  return w;
}

CseWords CseJapanese() {
  CseWords w;
  w.surnames = QStringLiteral("田中,佐藤,鈴木,高橋,渡辺,伊藤,山本,中村,小林,加藤,吉田,山田,佐々木,山口,松本,井上,木村,林,斎藤,清水").split(u',');
  w.given = QStringLiteral("太郎,花子,一郎,健太,翔,美咲,陽菜,大輔,直樹,由美,さくら,ひろし,あゆみ,拓也,恵子").split(u',');
  w.depts = QStringLiteral("営業部,経理部,人事部,技術部,倉庫,総務部,マーケティング部,カスタマーセンター").split(u',');
  w.goods = QStringLiteral("ノートパソコン,コピー用紙,事務用椅子,ミネラルウォーター,ボールペン,書類棚,プロジェクター,コーヒーメーカー")
                .split(u',');
  w.addresses = QStringLiteral("東京都新宿区西新宿2-8-1,大阪府大阪市北区梅田1丁目,神奈川県横浜市中区,愛知県名古屋市中村区,福岡県福岡市博多区")
                    .split(u',');
  w.sexes = {QStringLiteral("男"), QStringLiteral("女")};
  w.titles = QStringLiteral("氏名,電話,部署,住所,商品,数量,単価,日付,性別,備考").split(u',');
  w.anyChar = CsePairs("EUC-JP", 0xB0, 0xCF, 0xA1, 0xFE);
  return w;
}

CseWords CseKorean() {
  CseWords w;
  w.surnames = CseChars(QStringLiteral("김이박최정강조윤장임한오서신권황안송류홍"));
  w.given = QStringLiteral("철수,영희,민수,지훈,서연,민준,지우,현우,수빈,예은,동현,은지,성민,혜진,영").split(u',');
  w.depts = QStringLiteral("영업부,총무부,인사부,기술부,창고,경리부,마케팅부,고객센터").split(u',');
  w.goods = QStringLiteral("노트북,복사용지,사무용의자,생수,볼펜,서류함,프로젝터,커피머신").split(u',');
  w.addresses = QStringLiteral("서울시 강남구 테헤란로 123,부산시 해운대구 우동,대구시 중구 동성로,인천시 남동구 구월동,광주시 서구 치평동")
                    .split(u',');
  w.sexes = {QStringLiteral("남"), QStringLiteral("여")};
  w.titles = QStringLiteral("이름,전화,부서,주소,상품,수량,단가,날짜,성별,비고").split(u',');
  w.anyChar = CsePairs("EUC-KR", 0xB0, 0xC8, 0xA1, 0xFE);
  return w;
}

CseWords CseWestern(bool windows) {
  CseWords w;
  w.surnames = QStringLiteral("Müller,Schröder,Weiß,Ibáñez,Núñez,García,Gómez,François,Lefèvre,Gonçalves,Simões,Sørensen,Åberg,Smith,"
                              "Brown,Dupont,Pérez,Jäger,Böhm,Martín")
                   .split(u',');
  w.given = QStringLiteral("Jürgen,José,Élise,Zoë,Inês,João,René,Hélène,Søren,Anna,Peter,Mario,Chloé,Andrés,Björn").split(u',');
  w.depts = QStringLiteral("Vertrieb,Comptabilité,Recursos Humanos,Técnico,Lager,Administração,Marketing,Atención al cliente").split(u',');
  w.goods = QStringLiteral("Größe L,Café moulu,Crème brûlée,Papier A4,Kugelschreiber,Décor,Piñata,Açúcar,Bücherregal").split(u',');
  if (windows)
    w.goods << QStringLiteral("“Spezial” – Angebot") << QStringLiteral("Œuvre") << QStringLiteral("Tee … grün")
            << QStringLiteral("Preis €12");
  w.addresses = {QStringLiteral("Königstraße 12, Köln"), QStringLiteral("Rue de l'Église 5, Genève"),
                 QStringLiteral("Calle Mayor 3, Málaga"), QStringLiteral("Rua São João 10, São Paulo"),
                 QStringLiteral("Bahnhofstraße 1, Zürich"), QStringLiteral("Hauptstr. 4, Düsseldorf")};
  w.sexes = {QStringLiteral("M"), QStringLiteral("F")};
  w.titles = QStringLiteral("Name,Telefon,Abteilung,Adresse,Artikel,Menge,Preis,Datum,Größe,Notiz").split(u',');
  w.spacedName = true;
  return w;
}

// A generated list: its rows' cells joined by commas (an address may hold one: the reader's
// CSV parsing is not what is measured here, only the text).
class CseList {
 public:
  CseList(const CseWords& w, unsigned seed, bool chineseNames) : w_(w), rnd_(seed), chinese_(chineseNames) {}

  QString Text(int rows, bool title, bool crlf, bool euro) {
    const QString nl = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    if (rows == 0) return Name() + nl;  // one cell
    const int columns = QList<int>{2, 3, 5, 10}[Below(4)];
    QStringList lines;
    if (title) lines << w_.titles.mid(0, columns).join(u',');
    for (int r = 0; r < rows; ++r) {
      QStringList cells = {Name(), QStringLiteral("1%1").arg(Below(1000000000), 10, 10, QChar(u'0')), Pick(w_.depts),
                           Pick(w_.addresses), Pick(w_.goods), QString::number(1 + Below(499)),
                           (euro && Below(10) < 3 ? QStringLiteral("€") : QString()) +
                               QStringLiteral("%1.%2").arg(1 + Below(998)).arg(Below(100), 2, 10, QChar(u'0')),
                           QStringLiteral("2024-%1-%2").arg(1 + Below(12), 2, 10, QChar(u'0')).arg(1 + Below(28), 2, 10, QChar(u'0')),
                           Pick(w_.sexes), QString()};
      cells = cells.mid(0, columns);
      if (columns == 2 && Below(2)) cells[1] = QString::number(1 + Below(8));
      lines << cells.join(u',');
    }
    return lines.join(nl) + nl;
  }

 private:
  int Below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rnd_)); }
  QString Pick(const QStringList& l) { return l[Below(int(l.size()))]; }
  QString PickChar(const QString& s) { return QString(s[Below(int(s.size()))]); }
  // A given-name character: mostly a common one, else any of the character set's common block.
  QString Given() { return !w_.anyChar.isEmpty() && Below(10) < 3 ? PickChar(w_.anyChar) : Pick(w_.given); }
  QString Name() {
    if (w_.spacedName) return Pick(w_.given) + u' ' + Pick(w_.surnames);
    QString surname = Pick(w_.surnames), given = Given();
    if (!chinese_) return surname + given + (Below(10) < 3 && w_.anyChar.size() ? Given() : QString());
    if (Below(3) == 0) given += Given();
    const int kind = Below(100);
    // A name with a character outside GB2312, one written in traditional characters, one with a
    // character that only GB18030 holds.
    if (kind < 15) given = given.left(given.size() - 1) + PickChar(w_.rare);
    else if (kind < 22) surname = PickChar(w_.traditional), given = PickChar(w_.traditional);
    else if (kind < 27 && !w_.extension.isEmpty()) given = PickChar(w_.extension);
    return surname + given;
  }

  const CseWords& w_;
  std::mt19937 rnd_;
  bool chinese_;
};

int CseNonAscii(const QString& text) {
  int n = 0;
  for (const QChar c : text) n += c.unicode() >= 0x80 && !c.isLowSurrogate();
  return n;
}

}  // namespace

// The encodings read as they are written, however short the file: not one file read as other
// characters, none refused, no notice.
TEST(CsvEncoding, GeneratedListsInTheEncodingsReadAreReadExactly) {
  CseWords gbk = CseChinese();
  gbk.extension = gbk.rare;  // GBK has no GB18030 extension characters
  const CseWords gb18030 = CseChinese(), western = CseWestern(true);
  struct Kind {
    const char* name;
    const CseWords& words;
    bool chinese, euro;
    std::function<QByteArray(const QString&)> encode;
  } kinds[] = {
      {"GBK", gbk, true, true, CseCp936},
      {"GB18030", gb18030, true, false, [](const QString& t) { return CseEncode(t, "GB18030"); }},
      {"UTF-8", gb18030, true, true, [](const QString& t) { return t.toUtf8(); }},
      {"UTF-8 Western", western, false, true, [](const QString& t) { return t.toUtf8(); }},
      {"UTF-16LE", gb18030, true, true, [](const QString& t) { return "\xFF\xFE" + CseEncode(t, "UTF-16LE"); }},
      {"UTF-16BE", western, false, true, [](const QString& t) { return "\xFE\xFF" + CseEncode(t, "UTF-16BE"); }},
  };
  for (const Kind& kind : kinds) {
    int wrong = 0, refused = 0, files = 0;
    for (const int rows : {0, 1, 2, 3, 4, 5, 7, 10, 20, 50, 100, 300}) {
      for (int k = 0, n = rows <= 10 ? 200 : 20; k < n; ++k) {
        CseList list(kind.words, unsigned(rows * 1000 + k), kind.chinese);
        const QString text = list.Text(rows, k % 2 == 0, k % 3 == 0, kind.euro);
        QString notice;
        bool foreign = false;
        const QString read = DecodeTextBytes(kind.encode(text), &notice, &foreign);
        ++files;
        if (foreign) ++refused;
        else if (read != text || !notice.isEmpty()) ++wrong;
        if ((foreign || read != text) && refused + wrong <= 3)
          ADD_FAILURE() << kind.name << ": " << text.left(60).toStdString() << " -> "
                        << (foreign ? notice : read.left(60)).toStdString();
      }
    }
    EXPECT_EQ(wrong, 0) << kind.name << " of " << files;
    EXPECT_EQ(refused, 0) << kind.name << " of " << files;
  }
}

// Other encodings: refused once a file holds more than a few characters of them; up to that
// length (the README names it) some read as GBK characters, as their bytes allow.
TEST(CsvEncoding, GeneratedListsInOtherEncodingsAreRefusedAboveAFewCharacters) {
  const CseWords traditional = CseTraditional(), japanese = CseJapanese(), korean = CseKorean(),
                 latin = CseWestern(false), windows = CseWestern(true);
  struct Kind {
    const char* name;
    const CseWords& words;
    const char* encoding;
    int readAsGbkUpTo;  // characters
  } kinds[] = {
      {"Big5", traditional, "BIG5", 5},      {"Shift-JIS", japanese, "SHIFT_JIS", 3},
      {"EUC-JP", japanese, "EUC-JP", 8},     {"EUC-KR", korean, "EUC-KR", 5},
      {"Latin-1", latin, "ISO-8859-1", 0},   {"Windows-1252", windows, "CP1252", 0},
  };
  for (const Kind& kind : kinds) {
    int wrongAbove = 0, wrongUpTo = 0, longestWrong = 0, files = 0;
    for (const int rows : {0, 1, 2, 3, 4, 5, 7, 10, 20, 50, 100, 300}) {
      for (int k = 0, n = rows <= 10 ? 200 : 20; k < n; ++k) {
        CseList list(kind.words, unsigned(rows * 1000 + k), false);
        const QString text = list.Text(rows, k % 2 == 0, k % 3 == 0, false);
        QString notice;
        bool foreign = false;
        const QString read = DecodeTextBytes(CseEncode(text, kind.encoding), &notice, &foreign);
        ++files;
        if (foreign || read == text) continue;
        const int length = CseNonAscii(text);
        longestWrong = qMax(longestWrong, length);
        if (length <= kind.readAsGbkUpTo) {
          ++wrongUpTo;
          continue;
        }
        if (++wrongAbove <= 3)
          ADD_FAILURE() << kind.name << ": " << text.left(60).toStdString() << " -> " << read.left(60).toStdString();
      }
    }
    EXPECT_EQ(wrongAbove, 0) << kind.name << " of " << files;
    std::cout << kind.name << ": " << files << " files, " << wrongUpTo << " read as GBK, the longest of "
              << longestWrong << " characters\n";
  }
}

// The cases offices met: GBK names whose bytes are valid UTF-8, names with characters outside
// GB2312, traditional characters written in GBK, a GB18030 extension character; short files in
// other encodings whose characters GBK reads as well.
TEST(CsvEncoding, AFileIsReadInOneEncodingWhole) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString text;      // "" where the file is refused
    QString noticeHas;  // what the notice says ("" for none)
  } cases[] = {
      {"GBK names valid as UTF-8", CseCp936(QStringLiteral("姓名,电话\n郑伟,13800000000\n王芳,13900000000\n")),
       QStringLiteral("姓名,电话\n郑伟,13800000000\n王芳,13900000000\n"), {}},
      {"GBK line valid as UTF-8", CseCp936(QStringLiteral("1,钱霞,女\n")), QStringLiteral("1,钱霞,女\n"), {}},
      {"GBK cell valid as UTF-8", CseCp936(QStringLiteral("卢")), QStringLiteral("卢"), {}},
      {"GBK rare given name", CseCp936(QStringLiteral("name,phone\n陶喆,13800000000\n")),
       QStringLiteral("name,phone\n陶喆,13800000000\n"), {}},
      {"traditional in GBK", CseCp936(QStringLiteral("電話\n楊綸\n")), QStringLiteral("電話\n楊綸\n"), {}},
      {"GB18030 extension", CseEncode(QStringLiteral("name\n刘䶮\n"), "GB18030"), QStringLiteral("name\n刘䶮\n"), {}},
      // A mostly UTF-8 file with GBK lines pasted in: each GBK line is named, also the one whose
      // bytes happen to be valid UTF-8.
      {"mostly UTF-8",
       QStringLiteral("编号,姓名\nA1,张三\nA2,王五\n").toUtf8() + CseCp936(QStringLiteral("A3,郑伟\nA4,李四\n")) +
           QStringLiteral("A5,赵六\n").toUtf8(),
       QStringLiteral("编号,姓名\nA1,张三\nA2,王五\nA3,郑伟\nA4,李四\nA5,赵六\n"), QStringLiteral("第 4、5 行按 GBK")},
      {"Big5", CseEncode(QStringLiteral("景點編號\n陳偉\n"), "BIG5"), {},
       QStringLiteral("可能是其他编码（如繁体中文 Big5）保存的，文字无法正确读取")},
      {"EUC-KR", CseEncode(QStringLiteral("이름,수량\n김철수,5\n"), "EUC-KR"), {}, QStringLiteral("（如韩文 EUC-KR）")},
      {"EUC-JP", CseEncode(QStringLiteral("氏名,数量\n田中さくら,5\n"), "EUC-JP"), {}, QStringLiteral("（如日文 EUC-JP）")},
      {"Windows-1252 letters in pairs", CseEncode(QStringLiteral("Artikel,Größe\n"), "CP1252"), {},
       QStringLiteral("（如西文 Latin-1）")},
      {"Latin-1 letter and the next", CseEncode(QStringLiteral("Name\nIbáñez\ninformações\n"), "ISO-8859-1"), {},
       QStringLiteral("（如西文 Latin-1）")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString notice;
    bool foreign = false;
    const QString text = DecodeTextBytes(c.bytes, &notice, &foreign);
    EXPECT_EQ(foreign, c.text.isEmpty()) << text.toStdString();
    if (!c.text.isEmpty()) {
      EXPECT_EQ(text, c.text);
    }
    if (c.noticeHas.isEmpty()) {
      EXPECT_EQ(notice, QString());
    } else {
      EXPECT_TRUE(notice.contains(c.noticeHas)) << notice.toStdString();
    }
  }
}
