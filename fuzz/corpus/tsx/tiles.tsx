<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.2" name="tiles" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="8" columns="4">
 <properties>
  <property name="kind" value="ground"/>
 </properties>
 <image source="tiles.png" width="134" height="68"/>
</tileset>
