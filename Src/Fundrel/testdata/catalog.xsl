<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" indent="yes" encoding="UTF-8"/>
  <xsl:template match="/catalog">
    <channels count="{count(channel[not(@disabled)])}">
      <xsl:for-each select="channel[not(@disabled)]">
        <xsl:sort select="@id" data-type="number"/>
        <channel number="{@id}">
          <xsl:value-of select="concat(name, ' [', @unit, ']')"/>
          <total><xsl:value-of select="gain * 2"/></total>
        </channel>
      </xsl:for-each>
      <xsl:comment>end</xsl:comment>
    </channels>
  </xsl:template>
</xsl:stylesheet>
