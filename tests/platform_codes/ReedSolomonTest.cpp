/*
 * Tests the finite field arithmetic and the Reed-Solomon encoder built on it. A field is
 * initialised first and then passed by pointer to clsReedSolomon, which derives its generator
 * polynomial and fills in the check symbols of a block in place. Both the binary field used by QR
 * codes and prime fields are covered, because addition and negation differ between them and a sign
 * error shows only in the latter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/files/ReedSolomon.h"

namespace {

// The field of 256 elements with polynomial 285, x^8 + x^4 + x^3 + x^2 + 1, and generator 2.
// EXPECT is used because the fatal ASSERT macros cannot appear in a function that returns a value.
clsFiniteField rsQrField() {
  clsFiniteField f;
  EXPECT_TRUE(f.Init(256, 285, 2));
  return f;
}

}  // namespace

TEST(FiniteFieldTest, Gf256TablesAndArithmetic) {
  const clsFiniteField f = rsQrField();
  // 2^8 is 256, which the polynomial reduces to 256 xor 285 = 29. Powers repeat after 255 steps,
  // and negative exponents wrap round the same way.
  EXPECT_EQ(f.Exp(8), 29);
  EXPECT_EQ(f.Exp(255), 1);
  EXPECT_EQ(f.Exp(-1), f.Exp(254));
  EXPECT_EQ(f.Log(2), 1);
  EXPECT_EQ(f.Multiply(128, 2), 29);
  EXPECT_EQ(f.MultiplyDirect(128, 2), 29);
  // The tables agree with the table-free product everywhere.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; b += 7) ASSERT_EQ(f.Multiply(a, b), f.MultiplyDirect(a, b)) << a << "*" << b;
  for (int a = 1; a < 256; ++a) {
    ASSERT_EQ(f.Multiply(a, f.Inverse(a)), 1) << a;
    ASSERT_EQ(f.Divide(f.Multiply(a, 77), 77), a) << a;
  }
  // In a binary field addition is xor, so each element is its own negative.
  EXPECT_EQ(f.Add(0x53, 0xCA), 0x53 ^ 0xCA);
  EXPECT_EQ(f.Negate(9), 9);
  // Division by zero and the inverse of zero give zero; there is no table-free inverse here.
  EXPECT_EQ(f.Divide(5, 0), 0);
  EXPECT_EQ(f.Inverse(0), 0);
  EXPECT_EQ(f.InverseDirect(5), 0);
  EXPECT_EQ(f.DivideDirect(5, 3), 0);
}

// A generator argument of 0 makes Init search for one. Modulo 7 the powers of 2 return to 1 after
// three steps, so 2 is passed over and 3 is found. For a prime field the polynomial reads back as
// the prime.
TEST(FiniteFieldTest, InitFindsGeneratorsAndRefusesBadSizes) {
  clsFiniteField f;
  ASSERT_TRUE(f.Init(256, 285, 0));
  EXPECT_EQ(f.Generator(), 2);
  ASSERT_TRUE(f.Init(16, 19, 0));
  EXPECT_EQ(f.Generator(), 2);

  ASSERT_TRUE(f.Init(7, 0, 0));
  EXPECT_EQ(f.Generator(), 3);
  EXPECT_EQ(f.Polynomial(), 7);
  const std::vector<int> powers{1, 3, 2, 6, 4, 5, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(f.Exp(k), powers[std::size_t(k)]) << k;
  // Prime-field arithmetic, with and without tables.
  EXPECT_EQ(f.Add(5, 4), 2);
  EXPECT_EQ(f.Subtract(2, 5), 4);
  EXPECT_EQ(f.Negate(3), 4);
  // 3 * 5 = 15 is 1 modulo 7, so dividing 6 by 3 is 6 * 5 = 30, which is 2.
  EXPECT_EQ(f.InverseDirect(3), 5);
  EXPECT_EQ(f.Inverse(3), 5);
  EXPECT_EQ(f.DivideDirect(6, 3), 2);
  EXPECT_EQ(f.Divide(6, 3), 2);

  clsFiniteField g;
  ASSERT_TRUE(g.Init(16, 19, 2));
  // 256 is not prime and so needs a polynomial, and no field has 1 or 16385 = 5 * 29 * 113
  // elements.
  EXPECT_FALSE(g.Init(256, 0, 2));
  EXPECT_FALSE(g.Init(1, 0, 0));
  EXPECT_FALSE(g.Init(16385, 0, 0));
  // A refused Init leaves the field as it was.
  EXPECT_EQ(g.Size(), 16);
  EXPECT_EQ(g.Polynomial(), 19);
}

TEST(ReedSolomonTest, GeneratorPolynomialAndCheckCodewords) {
  const clsFiniteField f = rsQrField();
  clsReedSolomon rs;
  ASSERT_TRUE(rs.Init(16, 10, &f, 0, 0));
  EXPECT_EQ(rs.Generator(), 2);
  // The roots are 2^0 to 2^9, so the constant term is their product, with logarithm 0 + 1 + ... +
  // 9 = 45.
  const int logs[10] = {45, 32, 94, 64, 70, 118, 61, 46, 67, 251};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rs.GeneratorCoefficient(i), f.Exp(logs[i])) << "x^" << i;
  EXPECT_EQ(rs.GeneratorCoefficient(10), 1);
  EXPECT_EQ(rs.GeneratorCoefficient(11), 0);

  const int data[16] = {32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
  const int expected[10] = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
  int block[26] = {};
  // The block is stored by rising power: the first data codeword goes to block[25], and the check
  // codewords are read from block[9] down to block[0].
  for (int i = 0; i < 16; ++i) block[10 + 15 - i] = data[i];
  rs.Encode(block);
  for (int m = 0; m < 10; ++m) EXPECT_EQ(block[9 - m], expected[m]) << "check codeword " << m;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(block[10 + 15 - i], data[i]) << "data left as it was";

  // A leading zero data symbol changes nothing: short QR blocks rely on it.
  clsReedSolomon longer;
  ASSERT_TRUE(longer.Init(17, 10, &f, 0, 0));
  int padded[27] = {};
  for (int i = 0; i < 16; ++i) padded[10 + 15 - i] = data[i];
  longer.Encode(padded);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(padded[j], block[j]);
}

// In this field the remainder must be negated before it is stored, or the block would not be
// divisible by the generator. The last Init argument sets the exponent of the first root, here 1.
TEST(ReedSolomonTest, CodewordsAreMultiplesOfTheGeneratorInAPrimeField) {
  clsFiniteField f;
  ASSERT_TRUE(f.Init(929, 0, 3));
  clsReedSolomon rs;
  ASSERT_TRUE(rs.Init(5, 4, &f, 0, 1));
  int block[9] = {0, 0, 0, 0, 100, 200, 300, 400, 500};
  rs.Encode(block);
  // Every root a^1 .. a^4 of the generator is a root of the whole block.
  for (int k = 1; k <= 4; ++k) {
    const int x = f.Exp(k);
    int value = 0;
    // Horner's rule, starting from the highest power in block[8].
    for (int i = 8; i >= 0; --i) value = f.Add(f.Multiply(value, x), block[i]);
    EXPECT_EQ(value, 0) << "root a^" << k;
  }
}

TEST(ReedSolomonTest, InitRefusesImpossibleBlocks) {
  const clsFiniteField f = rsQrField();
  clsReedSolomon rs;
  // Data and check symbols together may reach 1024: 999 + 25 is accepted below, and 1000 + 25 is
  // one too many.
  EXPECT_FALSE(rs.Init(1000, 25, &f, 0, 0));
  EXPECT_FALSE(rs.Init(0, 10, &f, 0, 0));
  EXPECT_FALSE(rs.Init(10, 0, &f, 0, 0));
  EXPECT_FALSE(rs.Init(10, 5, &f, 0, -1));
  EXPECT_FALSE(rs.Init(10, 5, nullptr, 0, 0));
  EXPECT_TRUE(rs.Init(999, 25, &f, 0, 0));
}
