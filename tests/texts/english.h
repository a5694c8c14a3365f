// Words in English: the texts' English translation installed for the length of one call.
#pragma once

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace rbtest {

template <class Make>
auto InEnglish(Make make)
{
    QTranslator english;
    EXPECT_TRUE(english.load(QStringLiteral(":/i18n/raybench2_texts_en.qm")));
    QCoreApplication::installTranslator(&english);
    auto words = make();
    QCoreApplication::removeTranslator(&english);
    return words;
}

}  // namespace rbtest
