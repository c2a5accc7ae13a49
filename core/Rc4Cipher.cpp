/*
 * Sets up a 256-byte permutation from the key, then XORs data with keystream bytes drawn from it.
 * m_i and m_j persist, so consecutive transform calls continue one stream.
 */
#include "core/Rc4Cipher.h"

#include <utility>

Rc4Cipher::Rc4Cipher(const QByteArray& key) {
    for (int k = 0; k < 256; ++k)
        m_state[k] = std::uint8_t(k);
    // An empty key leaves the identity permutation and skips the key modulo by zero.
    if (key.isEmpty())
        return;
    std::uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = std::uint8_t(j + m_state[k] + std::uint8_t(key[k % key.size()]));
        std::swap(m_state[k], m_state[j]);
    }
}

QByteArray Rc4Cipher::transform(const QByteArray& data) {
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < data.size(); ++n) {
        m_i = std::uint8_t(m_i + 1);
        m_j = std::uint8_t(m_j + m_state[m_i]);
        std::swap(m_state[m_i], m_state[m_j]);
        const std::uint8_t k = m_state[std::uint8_t(m_state[m_i] + m_state[m_j])];
        out[n] = char(std::uint8_t(data[n]) ^ k);
    }
    return out;
}
