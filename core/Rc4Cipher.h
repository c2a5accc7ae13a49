#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// The RC4 stream cipher. The preference store offers it for values, though nothing stores an
// encrypted value today; it is its own inverse when started afresh with the same key.
class Rc4Cipher {
public:
    explicit Rc4Cipher(const QByteArray& key);
    QByteArray transform(const QByteArray& data);

private:
    std::array<std::uint8_t, 256> m_state{};
    std::uint8_t m_i = 0;
    std::uint8_t m_j = 0;
};
