<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ColorPaletteFile</name>
    <message numerus="yes">
        <location filename="../forms/config/rules/ColorPaletteFile.cpp" line="55"/>
        <source>&quot;%s&quot; holds %n values where the palette has %d entries</source>
        <translation>
            <numerusform>&quot;%s&quot; holds %n value where the palette has %d entries</numerusform>
            <numerusform>&quot;%s&quot; holds %n values where the palette has %d entries</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QxAddress</name>
    <message numerus="yes">
        <location filename="../forms/tools/AddressDialog.cpp" line="455"/>
        <source>Channels without an address lose their action links: %n links of this module will be deleted.<byte value="xd"/>
Are you sure you want to continue?</source>
        <translation>
            <numerusform>Channels without an address lose their action links: %n link of this module will be deleted.<byte value="xd"/>
Are you sure you want to continue?</numerusform>
            <numerusform>Channels without an address lose their action links: %n links of this module will be deleted.<byte value="xd"/>
Are you sure you want to continue?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QxProj</name>
    <message numerus="yes">
        <location filename="../app/QxProj/Project.cpp" line="51"/>
        <source>This project holds %n modules of types that this version of QuorixLink cannot show (%s). They stay in the project file as they are; open the project with a newer version of QuorixLink to work on them.</source>
        <translation>
            <numerusform>This project holds %n module of a type that this version of QuorixLink cannot show (%s). It stays in the project file as it is; open the project with a newer version of QuorixLink to work on it.</numerusform>
            <numerusform>This project holds %n modules of types that this version of QuorixLink cannot show (%s). They stay in the project file as they are; open the project with a newer version of QuorixLink to work on them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../app/QxProj/ProjectReader.cpp" line="183"/>
        <source>A module of type %s is on layer %d, but the project has %n layers.</source>
        <translation>
            <numerusform>A module of type %s is on layer %d, but the project has %n layer.</numerusform>
            <numerusform>A module of type %s is on layer %d, but the project has %n layers.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QxTasks</name>
    <message numerus="yes">
        <location filename="../forms/tasks/MemoryTransferDialog.cpp" line="54"/>
        <source>The connection was lost; %n modules were not (fully) written. They stay marked as changed: write them with Synchronize once connected.</source>
        <translation>
            <numerusform>The connection was lost; %n module was not (fully) written. It stays marked as changed: write it with Synchronize once connected.</numerusform>
            <numerusform>The connection was lost; %n modules were not (fully) written. They stay marked as changed: write them with Synchronize once connected.</numerusform>
        </translation>
    </message>
</context>
</TS>
