<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Turkish of Qt's standard dialogs that Qt's own translation leaves
     out; loaded after it, so that these take precedence. -->
<TS version="2.1" language="tr_TR">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Klasör</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <comment>All other platforms</comment>
        <translation>Kısayol</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Sürücü</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dosya</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Bilinmeyen</translation>
    </message>
</context>
<context>
    <name>QFontDialog</name>
    <message>
        <source>Stri&amp;keout</source>
        <translation>Üstü &amp;çizili</translation>
    </message>
</context>
</TS>
