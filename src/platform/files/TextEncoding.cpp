#include "platform/files/TextEncoding.h"

#include <QList>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "common/Iconv.h"

namespace qxfiles {

namespace {

// What a BMP code point is in the character sets the readings are weighed by.
enum : quint16 {
  kTeGb1 = 1,         // GB2312 level 1 (the 3,755 common simplified characters)
  kTeGb2 = 2,         // GB2312 level 2
  kTeBig5A = 4,       // Big5 common characters
  kTeBig5B = 8,       // Big5 less common characters
  kTeJis1 = 16,       // JIS X 0208 level 1
  kTeJis2 = 32,       // JIS X 0208 level 2
  kTeHangul = 64,     // the 2,350 syllables of KS X 1001
  kTeZhCommon = 128,  // among the characters Chinese text and names are mostly written in
  kTeJaCommon = 256,
  kTeKoCommon = 512,
};

// The most used characters: Chinese (simplified, then the same in traditional form, with
// surnames and given-name characters), Korean syllables, Japanese kanji of names and offices.
constexpr char16_t kTeZhCommon_[] =
    u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然"
    u"没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二"
    u"理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信"
    u"北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提"
    u"感金何更反合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共风战干接它许八特觉望直服毛林题建南度统色字请交爱让"
    u"认算论百吃义科怎元社术结六功指思非流每青管夫连远资队跟带花快条院变联言权往展该领传近留红治决周保达办运武半候七必城父强步"
    u"完革深区即求品士转量空甚众技轻程告江语英基派满式李息写呢识极令黄德收脸钱党倒未持取设始版双历越史商千片容研像找友孩站广改"
    u"议形委早房音火际则首单据导影失拿网香似斯专石若兵弟谁校读志飞观争究包组造落视济喜离虽坐集编宝谈府拉黑且随格尽剑讲布杀微怕"
    u"母调局根曾准团段终乐切级克精哪官示冷域假紧号座云楼售库职纸椅笔脑泉价货销财税票款额账户余存付欠仓储备注姓籍贯族址邮箱码份"
    u"证卡龄婚否岗薪奖补贴扣险刘陈杨赵吴徐孙朱胡郭罗郑梁谢宋唐韩冯邓曹彭肖田董袁潘蒋蔡杜叶苏魏吕丁沈姚卢姜崔钟谭陆汪范廖贾夏韦"
    u"邹孟熊秦邱尹薛闫雷侯龙陶黎贺顾郝龚邵严覃戴莫孔汤伟芳娜敏静丽磊洋勇艳杰娟涛超秀霞刚桂玉萍鹏辉雪梅颖兰凤洁琳素莲环荣妹斌波"
    u"宁浩凯俊峰晨瑞嘉怡欣佳慧婷倩雯彤宇轩博皓鑫燕丹玲晶春秋冬梦琪涵晴亮健庆陳張劉楊黃趙週許鄭謝韓馮鄧蕭葉蘇呂鍾譚陸範賈韋鄒龍"
    u"賀顧龔錢嚴湯羅簡盧賴莊顏翁偉靜麗強軍傑濤紅鵬輝穎蘭鳳潔蓮環榮愛飛寧凱軒們這個來國會說時對學後麼與見經長現樣點動兩種聲話兒"
    u"氣關樂問機開發當無為從過還進書東車馬門電實體師報數難義處總場員華應認論傳運達聽觀識讓請設計記產業銀貨價單據備註號碼證歲區"
    u"縣鎮鄉街廳務";
constexpr char16_t kTeKoCommon_[] =
    u"이가다는의에하고을를지서기사자대한로수리시정인도어아나일전상주부동보무해여게구소장제성만우라내요면신국들과화원실경있것저"
    u"거물생문조중분위학회오마세공비개관모연선미행발방진유적김박최영민현준호희은혜철태용숙순강윤임권황안송류홍손양배백허남심노"
    u"곽차엄채천함변염추석설길표명반왕금옥육맹탁편예봉";
constexpr char16_t kTeJaCommon_[] =
    u"日本東京都大阪府県市区町村株式会社営業部総務経理課長様田中佐藤鈴木高橋渡辺伊山小林加吉口松井上清水崎森池阿石川下島前岡谷"
    u"後近遠青坂斉福太西金原野三浦竹内宮和武豊千葉埼玉神奈愛知兵庫広静一二四五六七八九十百万円年月時分人子火土花美恵由紀香郎健"
    u"翔陽菜咲直樹拓也真優明弘正義雄信幸博之浩史夫男女氏名電話住所番号員事品物価格数量単合計税込送料発注納請求書支払銀行座振先"
    u"担当者署役職";

// The code unit the two bytes give in the encoding, 0 for none.
char16_t TePair(const IconvHandle& cv, uchar lead, uchar trail) {
  char in[2] = {char(lead), char(trail)};
  char out[8];
  char* src = in;
  char* dst = out;
  size_t srcLeft = 2, dstLeft = sizeof out;
  cv.reset();
  if (iconv(cv.get(), &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || dst - out != 2) return 0;
  return char16_t(uchar(out[0]) | uchar(out[1]) << 8);
}

void TeMark(std::vector<quint16>& table, const char* encoding, uchar leadFrom, uchar leadTo, bool lowTrails,
            quint16 flag) {
  const IconvHandle cv("UTF-16LE", encoding);
  if (!cv.ok()) return;
  for (int lead = leadFrom; lead <= leadTo; ++lead) {
    for (int trail = lowTrails ? 0x40 : 0xA1; trail <= 0xFE; ++trail) {
      if (trail > 0x7E && trail < 0xA1) continue;
      if (const char16_t u = TePair(cv, uchar(lead), uchar(trail))) table[u] |= flag;
    }
  }
}

const std::vector<quint16>& TeTable() {
  static const std::vector<quint16> table = [] {
    std::vector<quint16> t(0x10000, 0);
    TeMark(t, "GB2312", 0xB0, 0xD7, false, kTeGb1);
    TeMark(t, "GB2312", 0xD8, 0xF7, false, kTeGb2);
    TeMark(t, "BIG5", 0xA4, 0xC6, true, kTeBig5A);
    TeMark(t, "BIG5", 0xC9, 0xF9, true, kTeBig5B);
    TeMark(t, "EUC-JP", 0xB0, 0xCF, false, kTeJis1);
    TeMark(t, "EUC-JP", 0xD0, 0xF4, false, kTeJis2);
    TeMark(t, "EUC-KR", 0xB0, 0xC8, false, kTeHangul);
    for (const char16_t c : kTeZhCommon_) t[c] |= kTeZhCommon;
    for (const char16_t c : kTeKoCommon_) t[c] |= kTeKoCommon;
    for (const char16_t c : kTeJaCommon_) t[c] |= kTeJaCommon;
    t[0] = 0;
    return t;
  }();
  return table;
}

quint16 TeFlags(char32_t c) { return c < 0x10000 ? TeTable()[c] : 0; }

bool TeHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2FFFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}
bool TeKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F); }
bool TeHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
bool TeAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool TeAsciiLower(char32_t c) { return c >= 'a' && c <= 'z'; }

// The script of a letter that words are written in: 1 an ASCII letter, 2 another Latin letter,
// 3 Greek, 4 Cyrillic, 5 Hangul, 100 and up the other alphabets below U+0800 (IPA, combining
// marks, Armenian, Hebrew, Arabic ...), by 128-character block; 0 for anything else.
int TeScript(char32_t c) {
  if (c < 0x80) return TeAsciiLetter(c) ? 1 : 0;
  if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return 2;
  if (c >= 0x386 && c <= 0x3CE) return 3;
  if (c >= 0x400 && c <= 0x45F) return 4;
  if (c >= 0x250 && c <= 0x7FF) return 100 + int(c >> 7);
  if (TeHangulSyllable(c)) return 5;
  return 0;
}

bool TeSeparator(char32_t c) { return c == ',' || c == '\n' || c == '\r' || c == '\t' || c == '"' || c == ';' || c == ' '; }

bool TeCommonSymbol(char32_t c) {
  static constexpr char16_t kSymbols[] = u"°·×÷±£¥©®§²³µ«»¿¡½¼¾";
  for (const char16_t s : kSymbols)
    if (s && c == s) return true;
  return false;
}

}  // namespace

double TextUnlikelihood(QStringView text, TextLanguage language) {
  const QList<uint> cs = text.toUcs4();
  const qsizetype n = cs.size();
  auto at = [&](qsizetype i) -> char32_t { return i >= 0 && i < n ? char32_t(cs[i]) : 0; };
  // Words of letters: a word mixing scripts is no writing; nor is a Latin word with more accented
  // letters than plain ones, or with capitals inside ("ÈAÓJ", "ïLïL": GBK byte pairs).
  std::vector<bool> odd(size_t(n), false);
  for (qsizetype i = 0; i < n;) {
    if (!TeScript(at(i))) {
      ++i;
      continue;
    }
    qsizetype j = i;
    int script = 0, plain = 0, accented = 0;
    bool mixed = false, lower = true, upper = true, capitalised = true;
    for (; j < n && TeScript(at(j)); ++j) {
      const int s = TeScript(at(j)) == 1 ? 2 : TeScript(at(j));
      if (script && s != script) mixed = true;
      script = s;
      (at(j) < 0x80 ? plain : accented) += 1;
      const QChar::Category cat = QChar::category(at(j));
      const bool isUpper = cat == QChar::Letter_Uppercase, isLower = cat == QChar::Letter_Lowercase;
      lower = lower && isLower;
      upper = upper && isUpper;
      capitalised = capitalised && (j == i ? isUpper : isLower);
    }
    if (mixed || (script == 2 && accented && !(plain >= accented && (lower || upper || capitalised))))
      for (qsizetype q = i; q < j; ++q) odd[size_t(q)] = true;
    i = j;
  }
  double cost = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char32_t c = at(i);
    if (c < 0x80) continue;
    if (c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return 1e9;
    const quint16 f = TeFlags(c);
    if (TeHan(c)) {
      if (language == TextLanguage::Korean) {
        cost += 20;
      } else if (language == TextLanguage::Japanese) {
        cost += f & kTeJaCommon ? 10 : f & kTeJis1 ? 15 : f & kTeJis2 ? 18 : 21;
      } else {
        cost += f & kTeZhCommon                 ? 10
                : f & (kTeGb1 | kTeBig5A) ? 15
                : f & (kTeGb2 | kTeBig5B) ? 16
                                          : 20;
        // A Chinese character inside a Latin word, or a rare one beside a small letter: a Latin
        // letter and the one after it read as GBK ("Gr鲞e", "Andr閟").
        if (language == TextLanguage::Chinese) {
          if (TeAsciiLetter(at(i - 1)) && TeAsciiLetter(at(i + 1))) cost += 10;
          else if (!(f & kTeGb1) && (TeAsciiLower(at(i - 1)) || TeAsciiLower(at(i + 1)))) cost += 10;
        }
      }
      continue;
    }
    if (TeKana(c)) {
      cost += language == TextLanguage::Japanese || language == TextLanguage::Any ? 8 : 16;
      continue;
    }
    if (TeHangulSyllable(c)) {
      if (language == TextLanguage::Korean || language == TextLanguage::Any)
        cost += f & kTeKoCommon ? 8 : f & kTeHangul ? 13 : 20;
      else
        cost += 18;
      if (odd[size_t(i)]) cost += 12;
      continue;
    }
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x2010 && c <= 0x2027) ||
        (c >= 0x2030 && c <= 0x205E)) {
      cost += 6;
      continue;
    }
    if (c == 0x20AC) {
      cost += 4;
      continue;
    }
    if (const int s = TeScript(c)) {
      const double base = s == 2 ? (c <= 0xFF ? 5 : 8) : s == 3 || s == 4 ? 11 : 16;
      if (odd[size_t(i)]) {
        cost += base + 12;
        continue;
      }
      // A letter stands with others of its word: an accented one beside plain letters, a Greek
      // or Cyrillic one in a word of three letters or more.
      qsizetype j = i, k = i;
      while (j > 0 && TeScript(at(j - 1)) == s) --j;
      while (k + 1 < n && TeScript(at(k + 1)) == s) ++k;
      const bool inWord = s == 2 ? TeAsciiLetter(at(j - 1)) || TeAsciiLetter(at(k + 1)) : k - j >= 2;
      cost += inWord ? base : base + 12;
      continue;
    }
    if (c >= 0x80 && c <= 0x9F) {
      cost += 25;
      continue;
    }
    if (TeCommonSymbol(c)) {
      const bool attached = (at(i - 1) && at(i - 1) < 0x80 && !TeSeparator(at(i - 1))) ||
                            (at(i + 1) && at(i + 1) < 0x80 && !TeSeparator(at(i + 1)));
      cost += attached ? 9 : 16;
      continue;
    }
    cost += 22;
  }
  return cost;
}

bool GbkLikelierThanUtf8(const QString& gbk, const QString& utf8) {
  return TextUnlikelihood(gbk, TextLanguage::Chinese) <= TextUnlikelihood(utf8, TextLanguage::Any);
}

namespace {

// A converter of the thread's to UTF-16, kept open: opening one loads the encoding's module,
// which costs more than converting a short file.
const IconvHandle& TeConverter(const char* encoding) {
  thread_local std::vector<std::pair<QByteArray, std::unique_ptr<IconvHandle>>> open;
  for (auto& [name, cv] : open)
    if (name == encoding) return *cv;
  open.emplace_back(QByteArray(encoding), std::make_unique<IconvHandle>("UTF-16LE", encoding));
  return *open.back().second;
}

}  // namespace

bool DecodeStrictly(const char* encoding, const QByteArray& bytes, QString* text) {
  const IconvHandle& cv = TeConverter(encoding);
  if (!cv.ok()) return false;
  cv.reset();
  QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
  char* src = const_cast<char*>(bytes.constData());
  char* dst = out.data();
  size_t srcLeft = size_t(bytes.size()), dstLeft = size_t(out.size());
  if (iconv(cv.get(), &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0) return false;
  *text = QString(reinterpret_cast<const QChar*>(out.constData()), (dst - out.constData()) / 2);
  return true;
}

QString LikelierEncoding(const QByteArray& bytes, const QString& gbk) {
  // GBK's reading must lose by more than this (in the bits of TextUnlikelihood): about the odds
  // that a Chinese office's file is Chinese.
  constexpr double kMargin = 14;
  struct Candidate {
    const char* encoding;
    TextLanguage language;
    const char16_t* name;
  };
  static constexpr Candidate kCandidates[] = {
      {"BIG5", TextLanguage::Chinese, u"繁体中文 Big5"},   {"SHIFT_JIS", TextLanguage::Japanese, u"日文 Shift-JIS"},
      {"EUC-JP", TextLanguage::Japanese, u"日文 EUC-JP"}, {"EUC-KR", TextLanguage::Korean, u"韩文 EUC-KR"},
      {"CP1252", TextLanguage::Western, u"西文 Latin-1"}, {"ISO-8859-1", TextLanguage::Western, u"西文 Latin-1"},
  };
  const double gbkCost = TextUnlikelihood(gbk, TextLanguage::Chinese);
  double best = gbkCost - kMargin;
  QString name;
  bool western = false;
  for (const Candidate& c : kCandidates) {
    const bool latin1 = QByteArray(c.encoding) == "ISO-8859-1";
    if (latin1 && western) continue;  // Windows-1252 read it: Latin-1 differs only in its controls
    QString text;
    if (!DecodeStrictly(c.encoding, bytes, &text) || text == gbk) continue;
    western = western || c.language == TextLanguage::Western;
    if (const double cost = TextUnlikelihood(text, c.language); cost < best) {
      best = cost;
      name = QString::fromUtf16(c.name);
    }
  }
  return name;
}

}  // namespace qxfiles
