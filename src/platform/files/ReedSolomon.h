#pragma once
// A finite field with logarithm tables and a systematic Reed-Solomon encoder over it. The QR
// encoder uses GF(256) with the polynomial 0x11D and the element 2; the classes themselves
// know nothing of QR codes and also serve prime fields GF(p) and other fields GF(2^m).
//
// Elements are integers 0 to size - 1. Indices outside the tables (elements or exponents past
// 16,383, a coefficient index past 1,023) throw std::out_of_range.
#include <array>
#include <cstdint>

class clsFiniteField {
 public:
  static constexpr int kMaxSize = 16384;

  int Size() const { return mSize; }
  // The field polynomial with its x^m term for GF(2^m); the size itself for a prime field.
  int Polynomial() const { return mPolynomial; }
  // The primitive element whose powers fill the tables.
  int Generator() const { return mGenerator; }

  // The smallest primitive element >= 2, or 0 when there is none.
  int FindPrimitive() const;

  // size 2 to 16,384. A power of 2 makes GF(2^m) with the given polynomial (0 is refused);
  // any other size is taken as a prime p (not tested) with arithmetic modulo p. generator 0
  // looks the primitive element up. False, with nothing changed, for a size out of range.
  bool Init(int size, int polynomial, int generator);

  int Add(int a, int b) const;
  int Negate(int a) const;
  int Subtract(int a, int b) const;
  int Multiply(int a, int b) const;
  int MultiplyDirect(int a, int b) const;
  int Inverse(int a) const;
  // Without tables: the extended Euclidean algorithm in a prime field; 0 in GF(2^m), m > 1.
  int InverseDirect(int a) const;
  int Divide(int a, int b) const;  // division by 0 gives 0
  int DivideDirect(int a, int b) const;
  int Log(int a) const;
  int Exp(int k) const;

 private:
  bool binary() const { return (mSize & (mSize - 1)) == 0; }
  int euclidInverse(int a) const;

  int mSize = 0;
  int mPolynomial = 0;
  int mGenerator = 0;
  std::array<std::uint16_t, kMaxSize> mLog{};
  std::array<std::uint16_t, kMaxSize> mExp{};
};

class clsReedSolomon {
 public:
  static constexpr int kMaxBlock = 1024;

  // The field is shared: the caller keeps it alive while the encoder uses it.
  const clsFiniteField* Field() const { return mField; }
  void SetField(const clsFiniteField* field) { mField = field; }
  int Generator() const { return mGenerator; }
  void SetGenerator(int generator) { mGenerator = generator; }
  int DataLength() const { return mDataLength; }
  int CheckLength() const { return mCheckLength; }
  int FirstRoot() const { return mFirstRoot; }
  // Coefficient of x^i of the generator polynomial, i from 0 to 1,023.
  int GeneratorCoefficient(int i) const { return mPoly.at(std::size_t(i)); }

  // Builds the generator polynomial (x - a^b)(x - a^(b+1))...(x - a^(b+check-1)), a the
  // generator element (0: the one stored, then the field's), b the first root. False when
  // data + check > 1,024, either is not positive, the first root is negative, or there is no
  // field or generator element.
  bool Init(int dataLength, int checkLength, const clsFiniteField* field, int generator,
            int firstRoot);

  // block[check .. check + data - 1] hold the data symbols, the first one (highest power) at
  // the top; on return block[0 .. check - 1] hold the check symbols, the coefficient of x^i at
  // index i. Nothing past check + data - 1 is read.
  void Encode(int* block) const;

 private:
  const clsFiniteField* mField = nullptr;
  int mGenerator = 0;
  int mDataLength = 0;
  int mCheckLength = 0;
  int mFirstRoot = 0;
  std::array<int, kMaxBlock> mPoly{};
};
