/*
 * Multiplies and divides in a finite field by adding and subtracting logarithms, and computes
 * Reed-Solomon check symbols with that arithmetic. The field's Init has to run first: it fixes
 * size and polynomial, finds a generator by table-free multiplication if none is given, and fills
 * the power and logarithm tables that Multiply, Divide and Inverse read. The encoder holds only a
 * pointer to the field; its Init builds the generator polynomial, which Encode then uses as the
 * divisor for each block.
 */
#include "platform/files/ReedSolomon.h"

#include <cmath>
#include <cstdlib>

// ---- clsFiniteField -----------------------------------------------------------------------

bool clsFiniteField::Init(int size, int polynomial, int generator) {
  if (size < 2 || size > kMaxSize) return false;
  if (size == 2) {
    mSize = 2;
    mPolynomial = 2;
    mGenerator = 1;
    mExp.at(0) = 1;
    mExp.at(1) = 1;
    return true;
  }
  if ((size & (size - 1)) == 0) {
    if (polynomial == 0) return false;
    mSize = size;
    mPolynomial = polynomial;
  } else {
    mSize = size;
    mPolynomial = size;
  }
  // FindPrimitive multiplies through MultiplyDirect, so size and polynomial must be set by now,
  // while the tables may still be empty.
  if (generator == 0) generator = FindPrimitive();
  mGenerator = generator;
  mLog.at(std::size_t(generator)) = 1;
  mExp[0] = 1;
  // Inverse(1) reads this entry, as the logarithm of 1 is 0 and the index becomes size - 1.
  mExp.at(std::size_t(size - 1)) = 1;
  mExp[1] = std::uint16_t(generator);
  int x = generator;
  for (int i = 2; i <= size - 2; ++i) {
    x = binary() ? MultiplyDirect(x, generator) : (generator * x) % size;
    mLog.at(std::size_t(x)) = std::uint16_t(i);
    mExp[std::size_t(i)] = std::uint16_t(x);
  }
  return true;
}

int clsFiniteField::FindPrimitive() const {
  // The cofactors (size - 1) / p for the distinct primes p of size - 1: g is primitive when
  // none of g^cofactor is 1.
  const int order = mSize - 1;
  // Eight places are enough: size - 1 is at most 16,383, and the product of the first six primes,
  // 30,030, already exceeds that.
  int cofactors[8];
  int count = 0;
  int m = order;
  if (m % 2 == 0) {
    cofactors[count++] = order / 2;
    while (m % 2 == 0) m /= 2;
  }
  // Trial division up to the root of what is left of m. For order 255: 3 gives cofactor 85, 5
  // gives 51, and the remaining 17 is itself prime and gives 15 after the loop.
  int bound = int(std::lround(std::sqrt(double(m)) + 2));
  for (int j = 3; j <= bound && count < 8; j += 2) {
    if (m % j != 0) continue;
    cofactors[count++] = order / j;
    while (m % j == 0) m /= j;
    bound = int(std::lround(std::sqrt(double(m)) + 2));
  }
  if (m > 1 && count < 8) cofactors[count++] = order / m;

  for (int g = 2; g <= mSize - 1; ++g) {
    // squares[i] is g^(2^i); 14 entries cover the bits of a cofactor, which is below 2^14.
    int squares[14];
    squares[0] = g;
    for (int i = 1; i < 14; ++i) squares[i] = MultiplyDirect(squares[i - 1], squares[i - 1]);
    bool primitive = true;
    for (int c = 0; c < count && primitive; ++c) {
      int power = 1;
      for (int bit = 0; bit < 14; ++bit)
        if (cofactors[c] & (1 << bit)) power = MultiplyDirect(power, squares[bit]);
      if (power == 1) primitive = false;
    }
    if (primitive) return g;
  }
  return 0;
}

int clsFiniteField::Add(int a, int b) const {
  if (binary()) return a ^ b;
  const int s = a + b;
  return s >= mSize ? s - mSize : s;
}

int clsFiniteField::Negate(int a) const {
  if (binary()) return a;
  return a == 0 ? 0 : mSize - a;
}

int clsFiniteField::Subtract(int a, int b) const {
  if (binary()) return a ^ b;
  const int d = a - b;
  return d < 0 ? d + mSize : d;
}

int clsFiniteField::Multiply(int a, int b) const {
  // Zero has no logarithm, and its table entry would pass for that of 1, so it must be caught
  // before the lookup.
  if (a == 0 || b == 0) return 0;
  int k = mLog.at(std::size_t(a)) + mLog.at(std::size_t(b));
  // Each logarithm is at most size - 2, so one subtraction is enough: in GF(256), 200 + 100
  // becomes 45.
  if (k >= mSize - 1) k -= mSize - 1;
  return mExp.at(std::size_t(k));
}

int clsFiniteField::MultiplyDirect(int a, int b) const {
  if (a == 0 || b == 0) return 0;
  if (mSize == 2) return 1;
  if (!binary()) return int((long long)a * b % mSize);
  int result = 0;
  int bit = 1;
  for (;;) {
    if (b & bit) {
      b ^= bit;
      result ^= a;
    }
    if (b == 0) return result;
    a <<= 1;
    // A term x^m has appeared and is reduced by the polynomial; with 0x11D, 0x80 doubled gives
    // 0x100 and then 0x1D.
    if (a & mSize) a = (a ^ mPolynomial) & (mSize - 1);
    bit <<= 1;
  }
}

int clsFiniteField::Inverse(int a) const {
  if (a == 0) return 0;
  return mExp.at(std::size_t(mSize - 1 - mLog.at(std::size_t(a))));
}

int clsFiniteField::euclidInverse(int a) const {
  // Extended Euclid on (size, a): the coefficient of a, brought into 0 .. size - 1.
  long long r0 = mSize, r1 = a, t0 = 0, t1 = 1;
  // Each r stays congruent to its t times a, so t0 is the inverse once r0 is 1. For size 7 and a =
  // 3, t0 ends as -2, which becomes 5, and 3 * 5 = 15 = 1 mod 7.
  while (r1 != 0) {
    const long long q = r0 / r1;
    long long r = r0 - q * r1;
    r0 = r1;
    r1 = r;
    long long t = t0 - q * t1;
    t0 = t1;
    t1 = t;
  }
  long long inv = t0 % mSize;
  if (inv < 0) inv += mSize;
  return int(inv);
}

int clsFiniteField::InverseDirect(int a) const {
  if (a == 0) return 0;
  if (mSize == 2) return 1;
  if (binary()) return 0;
  return euclidInverse(a);
}

int clsFiniteField::Divide(int a, int b) const {
  if (a == 0 || b == 0) return 0;
  int k = mLog.at(std::size_t(a)) - mLog.at(std::size_t(b));
  if (k < 0) k += mSize - 1;
  return mExp.at(std::size_t(k));
}

int clsFiniteField::DivideDirect(int a, int b) const {
  if (a == 0 || b == 0) return 0;
  if (mSize == 2) return 1;
  if (binary()) return 0;
  long long q = (long long)a * euclidInverse(b) % mSize;
  if (q < 0) q += mSize;
  return int(q);
}

int clsFiniteField::Log(int a) const { return mLog.at(std::size_t(a)); }

int clsFiniteField::Exp(int k) const {
  const int order = mSize - 1;
  int e = order > 0 ? k % order : 0;
  // Negative exponents wrap around: in GF(256), -1 becomes 254, the inverse of the generator.
  if (e < 0) e += order;
  return mExp.at(std::size_t(e));
}

// ---- clsReedSolomon -----------------------------------------------------------------------

bool clsReedSolomon::Init(int dataLength, int checkLength, const clsFiniteField* field,
                          int generator, int firstRoot) {
  if (dataLength + checkLength > kMaxBlock || dataLength <= 0 || checkLength <= 0 ||
      firstRoot < 0)
    return false;
  if (field) mField = field;
  if (!mField) return false;
  if (generator == 0) generator = mGenerator;
  if (generator == 0) generator = mField->Generator();
  if (generator == 0) return false;
  mDataLength = dataLength;
  mCheckLength = checkLength;
  mGenerator = generator;
  mFirstRoot = firstRoot;

  const clsFiniteField& f = *mField;
  // a^b by square and multiply.
  int power = 1, base = generator;
  for (int e = firstRoot; e > 0; e >>= 1) {
    if (e & 1) power = f.Multiply(power, base);
    base = f.Multiply(base, base);
  }
  int h = f.Negate(power);
  // Clears coefficients left by an earlier, longer polynomial.
  mPoly.fill(0);
  mPoly[0] = h;
  mPoly[1] = 1;
  for (int i = 2; i <= checkLength; ++i) {
    const int r = f.Multiply(h, generator);
    mPoly[std::size_t(i)] = 1;
    // Multiplies by the next factor (x + r) in place; j runs downwards so that coefficient j - 1
    // still has its old value. In GF(256) with generator 2, first root 0 and two check symbols,
    // the result is x^2 + 3x + 2.
    for (int j = i - 1; j >= 1; --j)
      mPoly[std::size_t(j)] = f.Add(mPoly[std::size_t(j - 1)], f.Multiply(mPoly[std::size_t(j)], r));
    mPoly[0] = f.Multiply(mPoly[0], r);
    h = r;
  }
  return true;
}

void clsReedSolomon::Encode(int* block) const {
  // Divides D(x) x^check by the generator polynomial; the negated remainder makes the whole
  // block a multiple of it.
  const clsFiniteField& f = *mField;
  const int check = mCheckLength;
  int work[kMaxBlock] = {};
  for (int i = 0; i < mDataLength; ++i) work[check + i] = block[check + i];
  for (int i = mDataLength - 1; i >= 0; --i) {
    const int c = work[check + i];
    // The divisor's leading coefficient is 1, so c itself is the quotient digit; its own place
    // would become 0 and is not read again, hence j stops below check.
    if (c == 0) continue;
    for (int j = 0; j < check; ++j)
      work[i + j] = f.Subtract(work[i + j], f.Multiply(c, mPoly[std::size_t(j)]));
  }
  for (int j = 0; j < check; ++j) block[j] = f.Negate(work[j]);
}
