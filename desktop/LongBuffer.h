// Appending to a buffer that may grow to many megabytes (a long text's HTML or RTF). Qt grows an
// array by copying it into a new block, so the old and the new copy are both resident for a
// moment; reserving grows it with realloc, which for a large block moves pages instead of bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>

inline void AppendToLongBuffer(QByteArray& buffer, QByteArrayView bytes) {
    if (buffer.capacity() - buffer.size() < bytes.size())
        buffer.reserve(std::max(buffer.capacity() * 2, buffer.size() + bytes.size()));
    buffer.append(bytes);
}
