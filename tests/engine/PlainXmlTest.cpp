// The reader of the state's text: the forms writers produce are read, as
// spans of the text, to any depth; what other readers loop on or expand is
// not; decoded values are always well-formed UTF-8.
#include <gtest/gtest.h>

#include "PlainXml.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
    std::string nested (int levels)
    {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    }

    TEST (PlainXml, WhatWritersProduceIsRead)
    {
        for (const std::string& text : std::initializer_list<std::string> {
                 "<S><PARAM id=\"powerId\" value=\"1\"/><PARAM id=\"Kick_SubId\" value=\"0.5\"/></S>",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <S><PARAM id=\"a\" value=\"60.0\"/></S>",
                 "<?xml version=\"1.0\"?>\n\n<!-- saved -->\n<?app note?>\n<S/>",
                 "<S build='7' x = \"1\"\n\ty=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;&#10;\" ></S >",
                 "<S>text &amp; more<!-- <?no?> --><![CDATA[<?no?> & <x>]]><e/>tail</S>",
                 "<S><\xc3\xa9l\xc3\xa9ment/><ns:e.x-y_z/></S>",
                 "<S></S> trailing text the reader ignores <?x?>",
                 // References to no character a string holds, and bytes that are not UTF-8, as other writers wrote them.
                 "<S a=\"&#1114112;&#xD800;&#57343;&#999999999999;&#xFFFFFFFF;\"/>",
                 "<S n\xff=\"\xc3\" \xed\xa0\x80=\"\"><e\xc0/></S>",
                 nested (5000),
             })
        {
            EXPECT_TRUE (PlainXml::read (text).has_value()) << text;
        }
    }

    TEST (PlainXml, WhatOtherReadersMishandleIsRefused)
    {
        for (const std::string& text : std::initializer_list<std::string> {
                 // A processing instruction inside an element, anywhere.
                 "<A><?" "?>b", "<S><?x?>b</S>", "<S>a<?x?></S>", "<S><e/> <?x?> </S>", "<S x=\"1\" <?x?>></S>",
                 // Document types and entities they would define.
                 "<!DOCTYPE S [<!ENTITY x \"a&x;\">]><S>&x;</S>", "<!-- c --><!DOCTYPE S><S/>", "<S>&x;</S>",
                 "<S a=\"&x;\"/>",
                 // References to zero, or with more digits than other readers take.
                 "<S>&#0;</S>", "<S a=\"&#x0;\"/>", "<S>&#x;</S>", "<S>&#12a;</S>",
                 "<S>&#0000000000065;</S>", "<S>&#x000000041;</S>", "<S>&amp</S>",
                 // Tags outside the plain form.
                 "<S a=\"<\"/>", "<S a=1/>", "<S a/>", "< S/>", "<S><!x></S>",
                 // Cut short.
                 "", "   ", "<S>", "<S", "<S a=\"1", "<!-- c", "<?xml", "<S><!-- c</S>", "<S><![CDATA[x</S>",
                 "<S><e></S>", nested (5000).substr (1),
                 // Not an element at all.
                 "text", "text<S/>", "&amp;<S/>",
             })
        {
            EXPECT_FALSE (PlainXml::read (text).has_value()) << text;
        }
    }

    // The root and its child elements, whole; text, comments and CDATA
    // between them are not children, and what is nested deeper stays inside.
    TEST (PlainXml, ADocumentIsItsRootAndTheRootsChildElements)
    {
        const std::string root = "<S a='1'>x<PARAM id=\"i\"  value='2' note=\"&gt;/\" /><!-- c --><e>t<f/><![CDATA[<g/>]]></e >"
                                 "<h\xff b=\"\"></h\xff></S>";
        const auto text = "<?xml version=\"1.0\"?>\n" + root + " after";
        const auto document = PlainXml::read (text);
        ASSERT_TRUE (document.has_value());
        EXPECT_EQ (document->root, root);
        EXPECT_EQ (document->children, (std::vector<std::string_view> { "<PARAM id=\"i\"  value='2' note=\"&gt;/\" />",
                                                                         "<e>t<f/><![CDATA[<g/>]]></e >",
                                                                         "<h\xff b=\"\"></h\xff>" }));

        const auto rootParts = PlainXml::parts (document->root);
        EXPECT_EQ (rootParts.tag, "S");
        EXPECT_EQ (rootParts.attributes, " a='1'");

        const auto param = PlainXml::parts (document->children[0]);
        EXPECT_EQ (param.tag, "PARAM");
        EXPECT_EQ (param.attributes, " id=\"i\"  value='2' note=\"&gt;/\" ");
        EXPECT_EQ (param.rest, "/>");

        std::vector<std::string_view> texts, names, values;
        for (PlainXml::Attributes attributes (param.attributes); const auto attribute = attributes.next();)
        {
            texts.push_back (attribute->text);
            names.push_back (attribute->name);
            values.push_back (attribute->value);
        }
        EXPECT_EQ (texts, (std::vector<std::string_view> { " id=\"i\"", "  value='2'", " note=\"&gt;/\"" }));
        EXPECT_EQ (names, (std::vector<std::string_view> { "id", "value", "note" }));
        EXPECT_EQ (values, (std::vector<std::string_view> { "i", "2", "&gt;/" }));
        EXPECT_EQ (PlainXml::find (param.attributes, "value")->value, "2");
        EXPECT_FALSE (PlainXml::find (param.attributes, "valu").has_value());

        const auto withContent = PlainXml::parts (document->children[1]);
        EXPECT_EQ (withContent.tag, "e");
        EXPECT_EQ (withContent.attributes, "");
        EXPECT_EQ (withContent.rest, ">t<f/><![CDATA[<g/>]]></e >");
    }

    TEST (PlainXml, DecodedValuesAreWellFormedUtf8)
    {
        const std::string replacement = "\xef\xbf\xbd";
        const std::pair<std::string, std::string> cases[] = {
            { "&amp;&lt;&gt;&quot;&apos;", "&<>\"'" },
            { "&#65;&#x42;&#233;&#x20AC;&#128512;", "AB\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" },
            { "caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80" },
            { "1&#1114112;", "1" + replacement },
            { "&#xD800;&#57343;&#999999999999;", replacement + replacement + replacement },
            { "a\xff" "b\xc3", "a" + replacement + "b" + replacement },
            { "\xed\xa0\x80\xc0\x80", replacement + replacement + replacement + replacement + replacement },
        };

        for (const auto& [value, decoded] : cases)
            EXPECT_EQ (PlainXml::decode (value), decoded) << value;
    }
}
